// Answering the message boxes that services show and wait for: a timer finds the open box from
// inside the box's own event loop and lets a test look at it, press keys and click a button.
#pragma once

#include <functional>
#include <memory>

#include <QMessageBox>

class QTimer;

namespace support {

// The first visible message box among the application's windows, or nullptr.
QMessageBox* VisibleMessageBox();

// While it lives, polls every 10 ms for a visible message box and runs `action` on the first one
// it sees, once. The action must close the box (ClickButton) or the caller waits for ever.
class MessageBoxDriver
{
public:
    explicit MessageBoxDriver(std::function<void(QMessageBox&)> action);
    ~MessageBoxDriver();
    MessageBoxDriver(const MessageBoxDriver&) = delete;
    MessageBoxDriver& operator=(const MessageBoxDriver&) = delete;

    // True once the action has run, that is once a box was shown.
    bool Acted() const { return m_acted; }

private:
    std::function<void(QMessageBox&)> m_action;
    std::unique_ptr<QTimer> m_timer;
    bool m_acted = false;
};

// Clicks the box's standard button; fails the current test when the box has no such button (and
// then closes the box some other way so that the test goes on).
void ClickButton(QMessageBox& box, QMessageBox::StandardButton button);

} // namespace support
