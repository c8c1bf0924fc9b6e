// The control skin belongs to the platform; handlers reach it here.
#include "services/skin.h"

#include "platform/skin.h"

namespace services {

std::int32_t SetSkin(std::int32_t style)
{
    return platform::SetSkin(style);
}

} // namespace services
