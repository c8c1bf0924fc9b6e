// The contract suite's probe of the Qt backend, on the offscreen platform.
#include "platform/message_queue.h"
#include "platform/qt/qt_backend.h"
#include "tests/contract/probe.h"
#include "tests/support/message_box_driver.h"

#include <memory>

#include <QPlainTextEdit>

namespace probe {

namespace {

// Holds the one pending answer; each AnswerNextMessageBox replaces it, destroying the driver it
// held.
std::unique_ptr<support::MessageBoxDriver> g_driver;

QMessageBox::StandardButton ButtonOf(platform::MessageBoxAnswer answer)
{
    using A = platform::MessageBoxAnswer;
    switch (answer) {
    case A::ok:
        return QMessageBox::Ok;
    case A::cancel:
        return QMessageBox::Cancel;
    case A::abort:
        return QMessageBox::Abort;
    case A::retry:
        return QMessageBox::Retry;
    case A::ignore:
        return QMessageBox::Ignore;
    case A::yes:
        return QMessageBox::Yes;
    case A::no:
        return QMessageBox::No;
    case A::failed:
        break;
    }
    // A::failed, and any value outside the switch, maps to NoButton, since no button stands for
    // that answer.
    return QMessageBox::NoButton;
}

} // namespace

void Start()
{
    // Drops any driver an earlier test left in place, so its answer cannot reach this test's
    // message box.
    g_driver.reset();
}

const char* Name()
{
    return "Qt";
}

bool WrapsAtWords(platform::WindowId edit)
{
    // A null widget, or one that is not a QPlainTextEdit, makes the cast null and the result
    // false.
    const auto* box = qobject_cast<const QPlainTextEdit*>(platform::qt::WidgetOf(edit));
    return box && box->wordWrapMode() != QTextOption::WrapAnywhere;
}

void AnswerNextMessageBox(platform::MessageBoxAnswer answer)
{
    const QMessageBox::StandardButton button = ButtonOf(answer);
    g_driver = std::make_unique<support::MessageBoxDriver>(
        [button](QMessageBox& box) { support::ClickButton(box, button); });
}

bool QueueKeyPress(platform::WindowId, std::int32_t)
{
    return false;
}

void Settle()
{
    // A fixed three passes, so events posted while one pass is handled get a further pass to be
    // handled in.
    for (int pass = 0; pass < 3; ++pass)
        platform::ProcessPendingMessages();
}

} // namespace probe
