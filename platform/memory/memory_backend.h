// The in-memory backend: every platform/*.h kept in plain data, with no window system at all.
// Deterministic (its clock moves only when the program sleeps or waits, or a test moves it) and
// able to fail on request, so that the frame, the services and the chat window can be tested
// without a display, and the paths that need a failing window system can be tested at all.
//
// Implemented:
//  [x] Top-level windows and the five kinds of control as records: text (through the program's
//      GBK conversion, line breaks and NUL as every backend keeps them), place, style, shown and
//      enabled state, stacking among siblings, containers; destruction once, announced to the
//      frame.
//  [x] Edit boxes: selection, replacing it without undo, text limit, the multi-line box's wrap
//      rule (kept as a flag that tests read), appending without reading the text back.
//  [x] Focus and activation: showing a window activates it and tells the frame, which gives the
//      focus; the backend remembers the control a window last had focused.
//  [x] A queue of injected input, close requests and actions due at a time of the clock, held while
//  the frame keeps user input
//      waiting, pre-translated, with a default action per control (characters typed into edit
//      boxes, clicks on push buttons).
//  [x] Message boxes answered from a script, each request kept for the test to read.
//  [x] A clock in memory and a fixed local time.
// Left out:
//  [ ] Pixels: nothing is drawn, screen size is fixed (1024 x 768), frames have no thickness.
//  [ ] Accessibility, the skin's colours (the scheme is kept, nothing is painted).
#pragma once

#include "platform/clock.h"
#include "platform/frame_hooks.h"
#include "platform/message_box.h"
#include "platform/window_id.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::memory {

// Makes `count` creations of a window or control fail (return none), once `succeeding` more
// have been made.
void FailNextCreations(int count, int succeeding = 0);

// Puts input at the end of the queue, for the next pump. The target must be a window or control.
void Inject(const Message& message);
// Handles input now, as if it had just been taken from the queue: pre-translated, then the
// control's default action. Runs handlers.
void Send(const Message& message);
// Runs `action` once the clock has moved `milliseconds` on, from the first pump or wait that sees
// it due (never while a quit request is pending). A wait with nothing else to do moves the clock
// to the next such action.
void RunAfter(std::uint32_t milliseconds, std::function<void()> action);
// Queues a close request for the window, as its close box would.
void InjectCloseRequest(WindowId window);
// Messages waiting in the queue.
std::size_t PendingCount();

// Whether the multi-line box wraps at word boundaries (false: anywhere).
bool WrapsAtWords(WindowId edit);
// Whether the edit box was made with a vertical scroll bar.
bool HasVerticalScrollBar(WindowId edit);
// The edit box's selection as the caret's start and end, in UTF-16 units.
std::pair<std::size_t, std::size_t> Selection(WindowId edit);
// The controls inside a window or group box in stacking order, the topmost first.
std::vector<WindowId> Children(WindowId container);

// Answers for the next message boxes, in order; a box with no answer left gets `failed`.
void AnswerNextMessageBoxes(std::vector<MessageBoxAnswer> answers);
struct ShownMessageBox
{
    WindowId owner = WindowId::none;
    std::string text;
    std::string title;
    bool hasTitle = false;
    std::uint32_t style = 0;
};
// Calls `watcher` with each message box as it is shown, before it is answered (none: stop).
void WatchMessageBoxes(std::function<void(const ShownMessageBox&)> watcher);
// Every message box shown so far, oldest first. ExitProcess writes their texts to stderr, one
// "message box: <text>" line each, for tests that watch the process end.
const std::vector<ShownMessageBox>& ShownMessageBoxes();

// The local time CurrentLocalTime gives from now on.
void SetLocalTime(const LocalTime& time);
// Moves the clock on.
void AdvanceClock(std::uint32_t milliseconds);

// The active top-level window, or none.
WindowId ActiveWindow();

// Forgets every window, message, answer and failure: a clean backend for the next test.
void Reset();

} // namespace platform::memory
