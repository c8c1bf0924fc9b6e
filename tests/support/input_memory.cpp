// Acting as the user on the in-memory backend: input is handed to its queue, message boxes are
// answered from its script.
#include "app/event_hold.h"
#include "app/loaded_windows.h"
#include "app/testing.h"
#include "platform/frame_hooks.h"
#include "platform/gbk.h"
#include "platform/memory/memory_backend.h"
#include "platform/window.h"
#include "tests/support/input.h"

#include <cstdio>

namespace support {

// Joins a high surrogate followed by a low one into one code point; a surrogate without its
// partner is encoded on its own as three bytes. Example: D83D DE00 gives 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600.
std::string Utf8(std::u16string_view text)
{
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // The range picks one to four bytes. For example, 0xE9 is below 0x800 and becomes C3 A9,
        // and 0x1F600 becomes F0 9F 98 80.
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

// Goes through the program's own GBK table and then to UTF-8, so that expectations are written as
// readable text.
std::string Readable(std::string_view gbk)
{
    return Utf8(platform::GbkToUtf16(gbk));
}

namespace {

using platform::Message;
using platform::MessageKind;

// Decodes without checking: the lead byte alone decides the length, and continuation bytes are not
// validated. A stray continuation byte (0x80 to 0xBF) counts as a two-byte lead. A sequence cut
// short at the end uses the bytes that are there and then ends the loop.
std::u32string FromUtf8(std::string_view utf8)
{
    std::u32string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x7F >> 2 = 0x1F for two bytes, 0x0F
        // for three and 0x07 for four. Example: C3 A9 gives 0xC3 & 0x1F = 3, then (3 << 6) | 0x29
        // = 0xE9.
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        text += c;
        i += static_cast<std::size_t>(length);
    }
    return text;
}

Message KeyMessage(MessageKind kind, platform::WindowId target, std::int32_t virtualKey,
    std::uint32_t modifiers, char32_t character = 0)
{
    Message message;
    message.kind = kind;
    message.target = target;
    message.virtualKey = virtualKey;
    message.modifiers = modifiers;
    message.character = character;
    return message;
}

// Builds key down, an optional character and key up, in that order, all with the same key code and
// modifiers, as one press produces them.
std::vector<Message> KeyMessages(
    platform::WindowId target, std::int32_t virtualKey, std::uint32_t modifiers, char32_t character)
{
    std::vector<Message> messages { KeyMessage(
        MessageKind::keyDown, target, virtualKey, modifiers) };
    if (character != 0)
        messages.push_back(
            KeyMessage(MessageKind::character, target, virtualKey, modifiers, character));
    messages.push_back(KeyMessage(MessageKind::keyUp, target, virtualKey, modifiers));
    return messages;
}

// Both button messages point at the centre in the window's own coordinates, taken from the size of
// its rectangle. An 88 × 28 button is clicked at (44, 14). The release is a copy of the press with
// only its kind changed.
std::vector<Message> ClickMessages(platform::WindowId target)
{
    const platform::Rect rect = platform::GetWindowRect(target);
    Message down;
    down.kind = MessageKind::leftButtonDown;
    down.target = target;
    down.x = rect.Width() / 2;
    down.y = rect.Height() / 2;
    Message up = down;
    up.kind = MessageKind::leftButtonUp;
    return { down, up };
}

// A lowercase letter maps to the key of its uppercase letter ('a' gives 65). Uppercase letters and
// digits are their own key code, and every other character gets key 0.
std::int32_t KeyOfCharacter(char32_t c)
{
    if ((c >= 'a' && c <= 'z'))
        return static_cast<std::int32_t>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return static_cast<std::int32_t>(c);
    return 0;
}

} // namespace

// Looks the control up again on every call, so the result follows a control whose native window
// was replaced. It is none when the frame knows no such control.
platform::WindowId NativeOf(app::ControlRef control)
{
    const app::ControlEntry* entry = app::FindControl(control);
    return entry ? entry->native : platform::WindowId::none;
}

// A unit is an index into the loaded window's controls, in the order of its definition. Both a
// window that is not loaded and an index out of range give none.
platform::WindowId UnitNative(std::size_t unit, std::uint32_t windowNumber)
{
    app::LoadedWindow* window = app::FindLoadedWindow(windowNumber);
    if (!window || unit >= window->controls.size())
        return platform::WindowId::none;
    return window->controls[unit].native;
}

// Clears the backend first, then the frame, then the recording handlers' reactions and log.
void ResetEverything()
{
    platform::memory::Reset();
    app::ResetFrame();
    ResetHandlers();
}

// Send handles each message before the next one goes, so handlers have already seen the key down
// when the character arrives.
void PressKey(
    platform::WindowId target, std::int32_t virtualKey, std::uint32_t modifiers, char32_t character)
{
    for (const Message& message : KeyMessages(target, virtualKey, modifiers, character))
        platform::memory::Send(message);
}

// Each character is one full press with no modifiers. For example, 'a' sends key 'A' with
// character 'a', and "中" sends key 0 with that character.
void Type(platform::WindowId target, std::u32string_view text)
{
    for (const char32_t c : text)
        PressKey(target, KeyOfCharacter(c), 0, c);
}

void Type(platform::WindowId target, std::string_view utf8)
{
    Type(target, FromUtf8(utf8));
}

void SendInput(const platform::Message& message)
{
    platform::memory::Send(message);
}

void Click(platform::WindowId target)
{
    for (const Message& message : ClickMessages(target))
        platform::memory::Send(message);
}

// Inject only queues the messages; nothing is handled until a pump or wait runs.
void PostClick(platform::WindowId target)
{
    for (const Message& message : ClickMessages(target))
        platform::memory::Inject(message);
}

void PostKey(
    platform::WindowId target, std::int32_t virtualKey, std::uint32_t modifiers, char32_t character)
{
    for (const Message& message : KeyMessages(target, virtualKey, modifiers, character))
        platform::memory::Inject(message);
}

void RunAfter(int milliseconds, std::function<void()> action)
{
    platform::memory::RunAfter(static_cast<std::uint32_t>(milliseconds), std::move(action));
}

// Whether the target still exists is checked when the action runs, not when it is scheduled.
void ClickAfter(int milliseconds, platform::WindowId target)
{
    RunAfter(milliseconds, [target] {
        if (platform::IsWindow(target))
            Click(target);
    });
}

void AnswerNextMessageBoxes(std::vector<platform::MessageBoxAnswer> answers)
{
    platform::memory::AnswerNextMessageBoxes(std::move(answers));
}

// Converts each recorded box's GBK title and text to UTF-8, and keeps the flags and style as
// recorded.
std::vector<ShownBox> ShownMessageBoxes()
{
    std::vector<ShownBox> boxes;
    for (const platform::memory::ShownMessageBox& box : platform::memory::ShownMessageBoxes())
        boxes.push_back({ Readable(box.title), box.hasTitle, Readable(box.text), box.style });
    return boxes;
}

// The watcher is registered before the answer is queued, so it has already reported the box by the
// time the queued ok closes it. The watcher reports every box shown after this call, not only the
// fatal report.
void AcceptFatalReportWhenShown()
{
    platform::memory::WatchMessageBoxes([](const platform::memory::ShownMessageBox& box) {
        std::string text = Readable(box.text);
        // Searches from the start after each replacement until no CR LF is left: "a\r\nb\r\n"
        // becomes "a~b~".
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n"))
            text.replace(at, 2, "~");
        // 0xF0 masks the icon bits of the style, which are compared with the stop icon as a whole.
        // Modal means that either the system-modal or the task-modal bit is set.
        const bool stop = (box.style & 0xF0) == platform::kMessageBoxIconStop;
        const bool modal
            = (box.style & (platform::kMessageBoxSystemModal | platform::kMessageBoxTaskModal))
            != 0;
        std::fprintf(stderr, "fatal report [%s] %s %s hold=%d text=%s\n",
            Readable(box.title).c_str(), stop ? "stop" : "other-icon",
            modal ? "modal" : "not-modal", static_cast<int>(app::EventHoldCount()), text.c_str());
        std::fflush(stderr);
    });
    platform::memory::AnswerNextMessageBoxes({ platform::MessageBoxAnswer::ok });
}

} // namespace support
