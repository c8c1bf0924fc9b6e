// The chat window's constant texts as GBK bytes, with the readable text beside each, and the
// numbers the chat actions work with.
#pragma once

#include "app/key_codes.h"

#include <cstdint>
#include <string_view>

namespace chat {

// Every byte is escaped: a "\x" escape swallows any hex digit that follows it, so mixing escapes
// with plain characters would silently change the bytes.

inline constexpr std::string_view kWindowCaption
    = "\xba\xcc\xba\xcc\xc1\xc4\xcc\xec\xb4\xb0\xbf\xda"; // 禾禾聊天窗口
inline constexpr std::string_view kEmptyText = "";        // (empty)
inline constexpr std::string_view kEmptyInputMessage
    = "\xc4\xe3\xbb\xb9\xc3\xbb\xd3\xd0\xca\xe4\xc8\xeb\xd0\xc5\xcf\xa2\xa3\xa1"; // 你还没有输入信息！
inline constexpr std::string_view kLineEnd = "\x0d\x0a";                          // CR LF
inline constexpr std::string_view kHeaderEnd = "\x0d\x0a\x0d\x0a";                // CR LF CR LF
inline constexpr std::string_view kSenderPrefix = "\xba\xcc\xba\xcc\xa3\xba"; // 禾禾：
inline constexpr std::string_view kSentCaption
    = "\xb7\xa2\xcb\xcd\xb3\xc9\xb9\xa6\xa3\xa1"; // 发送成功！
inline constexpr std::string_view kNoHistoryMessage
    = "\xb5\xb1\xc7\xb0\xc3\xbb\xd3\xd0\xc1\xc4\xcc\xec\xbc\xc7\xc2\xbc\xa3\xa1"; // 当前没有聊天记录！
inline constexpr std::string_view kClearedCaption
    = "\xb3\xc9\xb9\xa6\xc7\xe5\xc0\xed\xc1\xc4\xcc\xec\xbc\xc7\xc2\xbc"; // 成功清理聊天记录
inline constexpr std::string_view kShakeNote
    = "\xc4\xe3\xb6\xb6\xc1\xcb\xb6\xd4\xb7\xbd\xd2\xbb\xcf\xc2\x0d\x0a"; // 你抖了对方一下 CR LF

// What screen readers call the two edit boxes, which have no caption of their own.
inline constexpr std::string_view kHistoryBoxAccessibleName
    = "\xc1\xc4\xcc\xec\xbc\xc7\xc2\xbc"; // 聊天记录
inline constexpr std::string_view kInputBoxAccessibleName
    = "\xca\xe4\xc8\xeb\xd0\xc5\xcf\xa2"; // 输入信息

// The captions the controls are built with.
inline constexpr std::string_view kShakeCaption = "\xb6\xb6\xd2\xbb\xb6\xb6"; // 抖一抖
inline constexpr std::string_view kSendCaption = "\xb7\xa2\xcb\xcd";          // 发送
inline constexpr std::string_view kClearCaption
    = "\xc7\xe5\xbf\xd5\xc1\xc4\xcc\xec\xbc\xc7\xc2\xbc"; // 清空聊天记录
inline constexpr std::string_view kHintCaption = "\xbb\xd8\xb3\xb5\xbc\xfc\xd2\xb2\xbf\xc9\xb7\xa2"
                                                 "\xcb\xcd\xd0\xc5\xcf\xa2"; // 回车键也可发送信息
inline constexpr std::string_view kPasswordChar = "\x2a";                    // *

// The key that sends the input like the Send button: Enter, on the main keyboard or the keypad.
inline constexpr std::int32_t kSendKeyCode = app::vk::kEnter;
// The control skin's colour scheme switched on when the window is created (blue).
inline constexpr std::int32_t kSkinStyle = 1;
// A shake moves the window round a square this many times, this many pixels per move, and
// keeps the window responsive for the pause after every move.
inline constexpr std::int32_t kShakeCycles = 7;
inline constexpr std::int32_t kShakeStep = 4;
inline constexpr std::int32_t kShakePauseMilliseconds = 40;
// Button set of both message boxes: a single OK button, no icon.
inline constexpr std::int32_t kMessageBoxStyle = 0;

} // namespace chat
