// What every backend answers alike for a window or control from its registry: its type and
// command number, as it was made, and whether it is a top-level window.
#include "platform/detail/handle_registry.h"

#include "platform/controls.h"

namespace platform {

ControlType GetControlType(WindowId control)
{
    const detail::HandleFacts* facts = detail::FactsOf(control);
    return facts ? facts->type : ControlType::pushButton;
}

std::int32_t GetCommandNumber(WindowId control)
{
    const detail::HandleFacts* facts = detail::FactsOf(control);
    return facts ? facts->commandNumber : 0;
}

bool detail::IsTopLevel(WindowId handle)
{
    const HandleFacts* facts = FactsOf(handle);
    return facts && facts->role == HandleRole::topLevel;
}

} // namespace platform
