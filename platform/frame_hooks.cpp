// The frame's hooks, kept for the platform layer's event handling.
#include "platform/frame_hooks.h"

#include "platform/detail/frame_hooks.h"

namespace platform {

namespace {
FrameHooks g_hooks;
}

void SetFrameHooks(const FrameHooks& hooks)
{
    g_hooks = hooks;
}

const FrameHooks& detail::Hooks()
{
    return g_hooks;
}

} // namespace platform
