// Queued and delayed input for the pump tests.
#include "tests/support/queued_input.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace support {

namespace {

// Targets the centre of the widget. The press carries LeftButton in the held buttons and the
// release carries none, matching the button state after each event. postEvent takes ownership of
// the event allocated here.
void PostButtonEvent(QWidget* widget, QEvent::Type type)
{
    const QPointF local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    const Qt::MouseButtons buttons
        = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QCoreApplication::postEvent(
        widget, new QMouseEvent(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier));
}

} // namespace

void PostClick(QWidget* widget)
{
    PostButtonEvent(widget, QEvent::MouseButtonPress);
    PostButtonEvent(widget, QEvent::MouseButtonRelease);
}

// With a context, singleShot drops the call when that object is destroyed first. Without one it
// falls back to the application object. A precise timer keeps the delay close to the one asked
// for.
void RunAfter(int milliseconds, std::function<void()> action, QObject* context)
{
    QTimer::singleShot(milliseconds, Qt::PreciseTimer,
        context ? context : QCoreApplication::instance(), std::move(action));
}

void ClickAfter(int milliseconds, QWidget* widget)
{
    // The QPointer becomes null once the widget is deleted, so a click on a widget that is gone is
    // skipped.
    RunAfter(milliseconds, [target = QPointer<QWidget>(widget)] {
        if (target)
            QTest::mouseClick(target, Qt::LeftButton);
    });
}

} // namespace support
