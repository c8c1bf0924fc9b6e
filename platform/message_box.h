// The native message box.
//
// Provides: the button sets, icons, default button and modality of the conventional style flags;
// blocks until closed; Ctrl+C copies title and text. Leaves out: true system modality (the box is
// application-modal and stays on top), help buttons.
#pragma once

#include "platform/window_id.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Style flags: buttons in bits 0-3, icon in bits 4-7, default button in bits 8-11, modality.
inline constexpr std::uint32_t kMessageBoxOk = 0x0;
inline constexpr std::uint32_t kMessageBoxOkCancel = 0x1;
inline constexpr std::uint32_t kMessageBoxAbortRetryIgnore = 0x2;
inline constexpr std::uint32_t kMessageBoxYesNoCancel = 0x3;
inline constexpr std::uint32_t kMessageBoxYesNo = 0x4;
inline constexpr std::uint32_t kMessageBoxRetryCancel = 0x5;
inline constexpr std::uint32_t kMessageBoxIconStop = 0x10;
inline constexpr std::uint32_t kMessageBoxIconQuestion = 0x20;
inline constexpr std::uint32_t kMessageBoxIconExclamation = 0x30;
inline constexpr std::uint32_t kMessageBoxIconInformation = 0x40;
inline constexpr std::uint32_t kMessageBoxSystemModal = 0x1000;
inline constexpr std::uint32_t kMessageBoxTaskModal = 0x2000;

enum class MessageBoxAnswer {
    failed,
    ok,
    cancel,
    abort,
    retry,
    ignore,
    yes,
    no,
};

struct MessageBoxRequest
{
    WindowId owner = WindowId::none;
    std::string_view text;                 // GBK
    std::optional<std::string_view> title; // GBK; none shows the platform's own default title
    std::uint32_t style = 0;
};

// Shows the box and handles events until the user closes it. Task or system modality keeps input
// away from the program's other windows (or from the owner); without either the box is not modal.
// May run other handlers before it returns (timers, painting, events of windows it does not block).
MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request);

} // namespace platform
