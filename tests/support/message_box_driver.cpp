// The message box driver.
#include "tests/support/message_box_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

namespace support {

// Goes through the top-level widgets in the order Qt returns them and skips boxes that are hidden.
QMessageBox* VisibleMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

// The lambda captures this. It stays safe only because the driver owns the timer, so destroying
// the driver destroys the timer and its connection. Because the timer is stopped before the action
// and never restarted, the action runs at most once.
MessageBoxDriver::MessageBoxDriver(std::function<void(QMessageBox&)> action)
    : m_action(std::move(action))
    , m_timer(std::make_unique<QTimer>())
{
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        QMessageBox* box = VisibleMessageBox();
        if (!box)
            return;
        // Stopped first: the action may run a nested loop of its own.
        m_timer->stop();
        m_acted = true;
        m_action(*box);
    });
    m_timer->start(10);
}

MessageBoxDriver::~MessageBoxDriver() = default;

void ClickButton(QMessageBox& box, QMessageBox::StandardButton button)
{
    QAbstractButton* target = box.button(button);
    if (!target) {
        ADD_FAILURE() << "the box has no button " << static_cast<int>(button);
        // Closing the box with done(0) ends its event loop, so the caller waiting on the box
        // returns and the test can report the failure.
        box.done(0);
        return;
    }
    target->click();
}

} // namespace support
