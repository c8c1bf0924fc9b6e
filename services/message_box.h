// The message box as handlers call it.
#pragma once

#include "app/definition.h"
#include "platform/window_id.h"
#include "services/to_text.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace services {

// Result codes: the button that closed the box.
inline constexpr std::int32_t kResultOk = 0;
inline constexpr std::int32_t kResultCancel = 1;
inline constexpr std::int32_t kResultAbort = 2;
inline constexpr std::int32_t kResultRetry = 3;
inline constexpr std::int32_t kResultIgnore = 4;
inline constexpr std::int32_t kResultYes = 5;
inline constexpr std::int32_t kResultNo = 6;

// The box's owner: none, a window of the program, or a native window.
using MessageBoxOwner = std::variant<std::monostate, app::ControlRef, platform::WindowId>;

// Shows `message` (a text as it is, a number, logical or date-time through ToText, any other
// kind as an empty text) in a box and waits until the user closes it. `style` holds the
// conventional flags: buttons, icon, default button; task modality is added unless system
// modality was asked for, so the program's windows take no clicks or keys meanwhile (and those
// are not kept for later). Without `title` the box is titled "信息："; a title given as the absent
// text leaves the title to the platform. A window owner that is not loaded is left out. Returns
// the result code, 0 when the box cannot be shown. May run other handlers before it returns.
std::int32_t ShowMessageBox(const Value& message, std::int32_t style = 0,
    const std::optional<Value>& title = std::nullopt, const MessageBoxOwner& owner = {});

} // namespace services
