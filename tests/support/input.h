// Acting as the user through the window system, for tests written once against the platform
// interface: handles of the frame's controls, keys, characters and clicks handled now or kept in
// the queue, actions that run later, and message boxes answered by script. One implementation per
// backend; the in-memory backend's (input_memory.cpp) is the one the frame, services and chat
// window tests run on.
#pragma once

#include "app/definition.h"
#include "platform/frame_hooks.h"
#include "platform/message_box.h"
#include "platform/window_id.h"
#include "tests/support/test_definitions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// The native handle behind a control right now, or none; the history box is a different control
// once it has turned multi-line, so callers look it up again after every action.
platform::WindowId NativeOf(app::ControlRef control);
// The native handle of a unit of a loaded window (none before it is built or after it is gone).
platform::WindowId UnitNative(std::size_t unit, std::uint32_t windowNumber = kTestWindowNumber);

// Forgets the backend's windows, queue, answers and clock, and the frame's windows, holds and end
// routines, and every handler reaction and call log: a clean start for the next test when several
// run in one process.
void ResetEverything();

// A key pressed and released on `target` (which has the focus), handled now the way real input
// goes, pre-translation included: key down, the character it types when `character` is not 0, key
// up. `modifiers` are platform::kModifier* bits.
void PressKey(platform::WindowId target, std::int32_t virtualKey, std::uint32_t modifiers = 0,
    char32_t character = 0);
// Types readable text into `target` one character at a time, as a keyboard or an input method
// delivers it; letters and digits of ASCII come with their key, others with key code 0.
void Type(platform::WindowId target, std::u32string_view text);
void Type(platform::WindowId target, std::string_view utf8);
// Any input message, handled now as the window system would hand it on.
void SendInput(const platform::Message& message);
// A left-button click in the middle of `target`, handled now.
void Click(platform::WindowId target);

// The same click, put at the end of the window system's queue: nothing is handled until somebody
// pumps.
void PostClick(platform::WindowId target);
// The same key, put at the end of the queue.
void PostKey(platform::WindowId target, std::int32_t virtualKey, std::uint32_t modifiers = 0,
    char32_t character = 0);

// Runs `action` once, `milliseconds` from now, from whatever pump or wait runs then.
void RunAfter(int milliseconds, std::function<void()> action);
// Clicks `target` `milliseconds` from now; nothing happens when it is gone by then.
void ClickAfter(int milliseconds, platform::WindowId target);

// Readable UTF-8 of UTF-16 text, and of the program's GBK bytes, for expectations and messages.
std::string Utf8(std::u16string_view text);
std::string Readable(std::string_view gbk);

// What a message box showed, the texts as readable UTF-8.
struct ShownBox
{
    std::string title;
    bool hasTitle = false;
    std::string text;
    std::uint32_t style = 0;
};
// Answers for the next message boxes, in order: each is closed with the button of its answer.
void AnswerNextMessageBoxes(std::vector<platform::MessageBoxAnswer> answers);
// Every message box shown since the test started, oldest first.
std::vector<ShownBox> ShownMessageBoxes();

// The exit status of a process the fatal report ended, as the system reports it: the report ends
// with -1, which POSIX systems report as 255.
#ifdef _WIN32
inline constexpr int kFatalReportExitCode = -1;
#else
inline constexpr int kFatalReportExitCode = 255;
#endif

// For death tests, inside the statement that is expected to end the process: when the fatal
// report's box is shown, writes one line to stderr, "fatal report [<title>] <icon> <modality>
// hold=<count> text=<text>", CR LF in the text written as "~", and accepts the box.
void AcceptFatalReportWhenShown();

} // namespace support
