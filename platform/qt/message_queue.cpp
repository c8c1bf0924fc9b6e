// The queue: handling what is pending and waiting for more. Both stop while a quit is requested
// (platform/quit_request.cpp keeps the request, so that nested pumps cannot swallow it).
#include "platform/message_queue.h"

#include "platform/detail/quit_request.h"

#include "platform/qt/detail/deferred_deletion.h"

#include <algorithm>
#include <limits>

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QTimer>

namespace platform {

namespace {

QEventLoop::ProcessEventsFlags FlagsFor(UserInput input)
{
    return input == UserInput::keepWaiting
        ? QEventLoop::AllEvents | QEventLoop::ExcludeUserInputEvents
        : QEventLoop::AllEvents;
}

} // namespace

void ProcessPendingMessages(UserInput input)
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    const QEventLoop::ProcessEventsFlags flags = FlagsFor(input);
    // A pass that takes longer than a timer's interval finds that timer due again: the caret of
    // a box that holds megabytes blinks slower than its repaint takes. Passing on until nothing
    // is left would then never end, so the passes stop at a deadline.
    const QDeadlineTimer deadline(kPendingBudgetMilliseconds);
    while (!IsQuitRequested() && dispatcher && dispatcher->processEvents(flags)
        && !deadline.hasExpired()) { }
    detail::EmptyGraveyardWhenIdle();
}

void WakeUpQueue()
{
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

void WaitForMessages(std::uint32_t timeoutMilliseconds, UserInput input)
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    detail::EmptyGraveyardWhenIdle();
    if (IsQuitRequested() || !dispatcher)
        return;
    // The timer only wakes the wait up; whatever else arrives first ends it as well.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.setTimerType(Qt::PreciseTimer);
    if (timeoutMilliseconds != std::numeric_limits<std::uint32_t>::max())
        wakeUp.start(static_cast<int>(std::min<std::uint32_t>(timeoutMilliseconds, 0x7FFFFFFF)));
    dispatcher->processEvents(FlagsFor(input) | QEventLoop::WaitForMoreEvents);
    detail::EmptyGraveyardWhenIdle();
}

void PostQuitRequest(std::int32_t exitCode)
{
    detail::RecordQuitRequest(exitCode);
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

} // namespace platform
