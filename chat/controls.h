// The chat window and its seven controls, under the names the window definition gives them.
#pragma once

#include "app/definition.h"

#include <cstdint>

namespace chat {

inline constexpr std::uint32_t kChatWindowNumber = 0x52010001;

inline constexpr app::ControlRef kChatWindow { kChatWindowNumber, 0x06010000 };
inline constexpr app::ControlRef 编辑框1 { kChatWindowNumber, 0x16010002 }; // history box
inline constexpr app::ControlRef 分组框1 { kChatWindowNumber,
    0x16010004 }; // frame around hint and Shake
inline constexpr app::ControlRef 按钮1 { kChatWindowNumber, 0x16010005 };   // Shake
inline constexpr app::ControlRef 编辑框2 { kChatWindowNumber, 0x16010006 }; // input box
inline constexpr app::ControlRef 按钮2 { kChatWindowNumber, 0x16010007 };   // Send
inline constexpr app::ControlRef 按钮3 { kChatWindowNumber, 0x16010029 };   // Clear history
inline constexpr app::ControlRef 标签1 { kChatWindowNumber, 0x16010041 };   // hint text

} // namespace chat
