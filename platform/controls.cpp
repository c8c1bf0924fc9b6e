// What every backend answers alike for a control: its type and command number, as it was made.
#include "platform/controls.h"

#include "platform/detail/handle_registry.h"

namespace platform {

ControlType GetControlType(NativeHandle control)
{
    const detail::HandleFacts* facts = detail::FactsOf(control);
    return facts ? facts->type : ControlType::pushButton;
}

std::int32_t GetCommandNumber(NativeHandle control)
{
    const detail::HandleFacts* facts = detail::FactsOf(control);
    return facts ? facts->commandNumber : 0;
}

} // namespace platform
