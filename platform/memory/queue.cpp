// The queue, the clock, the message box, the skin and the process, in memory.
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/detail/frame_hooks.h"
#include "platform/detail/quit_request.h"
#include "platform/edit_control.h"
#include "platform/gbk.h"
#include "platform/memory/detail/state.h"
#include "platform/memory/memory_backend.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"
#include "platform/skin.h"
#include "platform/testing.h"
#include "platform/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace platform {

namespace {

using memory::detail::Record;
using memory::detail::RecordOf;
using platform::detail::Hooks;

struct Queued
{
    Message message;
    bool closeRequest = false;
};

struct Timer
{
    std::uint32_t due = 0; // in ticks of the clock, before any shift a test asked for
    std::uint64_t serial = 0;
    std::function<void()> action;
};

struct QueueState
{
    std::deque<Queued> queue;
    // Ordered by due time, then by the order they were asked for.
    std::vector<Timer> timers;
    std::uint64_t timerSerial = 0;
    std::function<void(const memory::ShownMessageBox&)> messageBoxWatcher;
    WindowId swallowCharacterOf = WindowId::none;
    std::deque<MessageBoxAnswer> answers;
    std::vector<memory::ShownMessageBox> shownBoxes;
    std::uint32_t ticks = 0;
    std::uint32_t tickOffset = 0;
    LocalTime localTime { true, 2024, 3, 5, 14, 7, 9 };
    std::int32_t skin = 0;
};

QueueState& TheQueue()
{
    static QueueState state;
    return state;
}

bool IsUserInput(const Queued& queued)
{
    return !queued.closeRequest;
}

constexpr std::int32_t kBackspaceKey = 0x08;
constexpr std::int32_t kSpaceKey = 0x20;
constexpr std::int32_t kDeleteKey = 0x2E;

// The editing keys an edit box handles itself: Ctrl+A selects everything, Backspace and Delete
// take the selection or the character before or after the caret.
void EditKey(WindowId edit, Record& record, const Message& message)
{
    const std::size_t start = std::min(record.selectionStart, record.selectionEnd);
    const std::size_t end = std::max(record.selectionStart, record.selectionEnd);
    if (message.virtualKey == 'A' && message.modifiers == kModifierCtrl) {
        EditSetSelection(edit, 0, record.text.size());
        return;
    }
    if (message.modifiers != 0 || record.readOnly)
        return;
    if (message.virtualKey == kBackspaceKey && (start < end || start > 0)) {
        EditSetSelection(edit, start < end ? start : start - 1, end);
        EditReplaceSelection(edit, {});
    } else if (message.virtualKey == kDeleteKey && (start < end || end < record.text.size())) {
        EditSetSelection(edit, start, start < end ? end : end + 1);
        EditReplaceSelection(edit, {});
    }
}

// What the control does with input nobody consumed: edit boxes take characters (a multi-line
// one takes CR as a line break) and their editing keys, push buttons report a click when the left
// button or Space comes up over them after going down there, and Alt+F4 closes the window.
void DefaultAction(const Message& message)
{
    Record* record = RecordOf(message.target);
    if (!record || !record->enabled)
        return;
    const bool edit
        = record->type == ControlType::singleLineEdit || record->type == ControlType::multiLineEdit;
    // Alt+F4 asks the window to close, as the system's window menu does.
    constexpr std::int32_t kF4Key = 0x73;
    if (message.kind == MessageKind::keyDown && message.virtualKey == kF4Key
        && (message.modifiers & kModifierAlt) && !(message.modifiers & kModifierCtrl)) {
        WindowId window = message.target;
        while (GetParent(window) != WindowId::none)
            window = GetParent(window);
        RequestClose(window);
        return;
    }
    if (edit && message.kind == MessageKind::keyDown) {
        EditKey(message.target, *record, message);
        return;
    }
    if (edit && message.kind == MessageKind::character && !record->readOnly) {
        std::u16string typed;
        if (message.character == '\r' && record->type == ControlType::multiLineEdit) {
            typed = u"\r\n";
        } else if (message.character >= 0x20 && message.character <= 0xFFFF) {
            typed = static_cast<char16_t>(message.character);
        } else if (message.character > 0xFFFF && message.character <= 0x10FFFF) {
            const std::uint32_t offset = message.character - 0x10000;
            typed = { static_cast<char16_t>(0xD800 + (offset >> 10)),
                static_cast<char16_t>(0xDC00 + (offset & 0x3FF)) };
        }
        if (!typed.empty())
            EditReplaceSelection(message.target, Utf16ToGbk(typed));
        return;
    }
    if (record->type != ControlType::pushButton)
        return;
    // A button clicks when it is let go after it was pressed.
    const bool space = message.virtualKey == kSpaceKey;
    if (message.kind == MessageKind::leftButtonDown
        || (message.kind == MessageKind::keyDown && space)) {
        record->pressed = true;
        return;
    }
    const bool release = message.kind == MessageKind::leftButtonUp
        || (message.kind == MessageKind::keyUp && space);
    if (release && std::exchange(record->pressed, false) && Hooks().notify)
        Hooks().notify(
            record->parent, record->commandNumber, Notification::clicked, message.target);
}

void Deliver(const Queued& queued)
{
    if (queued.closeRequest) {
        RequestClose(queued.message.target);
        return;
    }
    if (!RecordOf(queued.message.target))
        return;
    Message message = queued.message;
    // The character a key types comes from its key-down: a key-down nobody passed on types
    // nothing.
    const WindowId swallowed = std::exchange(TheQueue().swallowCharacterOf, WindowId::none);
    if (message.kind == MessageKind::character && message.target == swallowed)
        return;
    const PreTranslationResult result
        = Hooks().preTranslate ? Hooks().preTranslate(message) : PreTranslationResult {};
    if (result.action == PreTranslation::consume) {
        if (message.kind == MessageKind::keyDown)
            TheQueue().swallowCharacterOf = message.target;
        return;
    }
    if (result.action == PreTranslation::replaceCharacter)
        message.character = result.replacement;
    DefaultAction(message);
}

// Takes the first message the pump may handle now out of the queue; false when there is none.
bool TakeNext(UserInput input, Queued& taken)
{
    auto& queue = TheQueue().queue;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (input == UserInput::keepWaiting && IsUserInput(*it))
            continue;
        taken = *it;
        queue.erase(it);
        return true;
    }
    return false;
}

// Takes the first action that is due now out of the list and runs it; false when none is due.
bool RunDueTimer()
{
    auto& timers = TheQueue().timers;
    if (timers.empty() || timers.front().due > TheQueue().ticks)
        return false;
    const std::function<void()> action = std::move(timers.front().action);
    timers.erase(timers.begin());
    action();
    return true;
}

} // namespace

namespace memory {

void Send(const Message& message)
{
    Deliver({ message, false });
}

void RunAfter(std::uint32_t milliseconds, std::function<void()> action)
{
    QueueState& state = TheQueue();
    Timer timer { state.ticks + milliseconds, ++state.timerSerial, std::move(action) };
    auto place = state.timers.begin();
    while (place != state.timers.end() && place->due <= timer.due)
        ++place;
    state.timers.insert(place, std::move(timer));
}

void WatchMessageBoxes(std::function<void(const ShownMessageBox&)> watcher)
{
    TheQueue().messageBoxWatcher = std::move(watcher);
}

void Inject(const Message& message)
{
    TheQueue().queue.push_back({ message, false });
}

void InjectCloseRequest(WindowId window)
{
    Message message;
    message.target = window;
    TheQueue().queue.push_back({ message, true });
}

std::size_t PendingCount()
{
    return TheQueue().queue.size();
}

void AnswerNextMessageBoxes(std::vector<MessageBoxAnswer> answers)
{
    TheQueue().answers.assign(answers.begin(), answers.end());
}

const std::vector<ShownMessageBox>& ShownMessageBoxes()
{
    return TheQueue().shownBoxes;
}

void SetLocalTime(const LocalTime& time)
{
    TheQueue().localTime = time;
}

void AdvanceClock(std::uint32_t milliseconds)
{
    TheQueue().ticks += milliseconds;
}

void Reset()
{
    TheQueue() = QueueState {};
    detail::ResetWindows();
    TakeQuitRequest();
}

} // namespace memory

void ProcessPendingMessages(UserInput input)
{
    // Time passes here only when a handler sleeps or waits; a timer that such a handler makes due
    // again after every pass must not keep the pass running.
    const std::uint32_t start = TheQueue().ticks;
    Queued next;
    while (!IsQuitRequested()
        && TheQueue().ticks - start < static_cast<std::uint32_t>(kPendingBudgetMilliseconds)) {
        if (TakeNext(input, next))
            Deliver(next);
        else if (!RunDueTimer())
            break;
    }
}

void WakeUpQueue() { }

void WaitForMessages(std::uint32_t timeoutMilliseconds, UserInput input)
{
    if (IsQuitRequested())
        return;
    Queued next;
    if (TakeNext(input, next)) {
        Deliver(next);
    } else {
        // Nothing is waiting: the clock moves on to the next action due within the timeout, or
        // by the whole timeout when none is.
        QueueState& state = TheQueue();
        const std::uint32_t deadline = state.ticks + timeoutMilliseconds;
        if (state.timers.empty() || state.timers.front().due > deadline) {
            state.ticks = deadline;
            return;
        }
        if (state.timers.front().due > state.ticks)
            state.ticks = state.timers.front().due;
        RunDueTimer();
    }
    ProcessPendingMessages(input);
}

void PostQuitRequest(std::int32_t exitCode)
{
    detail::RecordQuitRequest(exitCode);
}

std::uint32_t TickCount()
{
    return TheQueue().ticks + TheQueue().tickOffset;
}

void ShiftTickCount(std::uint32_t offset)
{
    TheQueue().tickOffset += offset;
}

void SleepMilliseconds(std::uint32_t milliseconds)
{
    memory::AdvanceClock(milliseconds);
}

LocalTime CurrentLocalTime()
{
    return TheQueue().localTime;
}

MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request)
{
    QueueState& state = TheQueue();
    memory::ShownMessageBox shown;
    shown.owner = request.owner;
    shown.text = std::string(request.text);
    shown.hasTitle = request.title.has_value();
    shown.title = request.title ? std::string(*request.title) : std::string();
    shown.style = request.style;
    state.shownBoxes.push_back(std::move(shown));
    if (state.messageBoxWatcher)
        state.messageBoxWatcher(state.shownBoxes.back());
    if (state.answers.empty())
        return MessageBoxAnswer::failed;
    const MessageBoxAnswer answer = state.answers.front();
    state.answers.pop_front();
    return answer;
}

std::int32_t SetSkin(std::int32_t style)
{
    TheQueue().skin = style >= 1 && style <= 3 ? style : 0;
    return TheQueue().skin != 0 ? 1 : 0;
}

std::int32_t CurrentSkin()
{
    return TheQueue().skin;
}

void StartApplication(int, char**) { }

std::string ProgramDirectory()
{
    return ".";
}

bool SetWorkingDirectory(std::string_view)
{
    return true;
}

void ExitProcess(std::int32_t code)
{
    // What the user would have read last, for the tests that watch the process end.
    for (const memory::ShownMessageBox& box : TheQueue().shownBoxes)
        std::fprintf(stderr, "message box: %s\n", box.text.c_str());
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace platform
