// The control skin. The system's controls draw themselves in the system's visual style, which a
// program cannot recolour as the skin would (themed buttons ignore the colours their container
// offers), so the Windows program keeps the system's look and only answers as the skin does.
#include "platform/skin.h"

#include "platform/testing.h"

namespace platform {

namespace {
std::int32_t g_currentSkin = 0;
}

std::int32_t SetSkin(std::int32_t style)
{
    g_currentSkin = style >= 1 && style <= 3 ? style : 0;
    return g_currentSkin != 0 ? 1 : 0;
}

std::int32_t CurrentSkin()
{
    return g_currentSkin;
}

} // namespace platform
