// Inside the platform layer only: the hooks the frame registered.
#pragma once

#include "platform/frame_hooks.h"

namespace platform::detail {

// The hooks as last set; each is nullptr until the frame sets it.
const FrameHooks& Hooks();

} // namespace platform::detail
