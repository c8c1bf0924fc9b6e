// Handles to widgets, synthetic input QTest has no function for, and the fatal report closer.
#include "tests/support/qt_input.h"

#include "app/event_hold.h"
#include "app/loaded_windows.h"
#include "platform/qt/qt_backend.h"

#include <cstdio>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace support {

QWidget* WidgetOf(platform::WindowId handle)
{
    return platform::qt::WidgetOf(handle);
}

// Looks the control up again on every call; a control unknown to the frame gives nullptr.
QWidget* WidgetOf(app::ControlRef control)
{
    const app::ControlEntry* entry = app::FindControl(control);
    return entry ? platform::qt::WidgetOf(entry->native) : nullptr;
}

platform::WindowId UnitNative(std::size_t unit, std::uint32_t windowNumber)
{
    app::LoadedWindow* window = app::FindLoadedWindow(windowNumber);
    if (!window || unit >= window->controls.size())
        return platform::WindowId::none;
    return window->controls[unit].native;
}

QWidget* UnitWidget(std::size_t unit, std::uint32_t windowNumber)
{
    return WidgetOf(UnitNative(unit, windowNumber));
}

QWidget* FocusedWidget()
{
    return QApplication::focusWidget();
}

// A null window gives false without waiting; otherwise the wait gives up after 5000 ms.
bool WaitUntilActive(QWidget* window)
{
    return window && QTest::qWaitForWindowActive(window, 5000);
}

// sendEvent delivers the event synchronously through the application's event filters. Unlike
// QTest's key functions, it sends no extra modifier presses.
void SendKey(
    QWidget* widget, bool press, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
}

// The wheel amount goes into the angle delta's y (120 is one notch) with an empty pixel delta. The
// global position is derived from `position` through the widget's mapping.
void TurnWheel(QWidget* widget, QPoint position, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(QPointF(position), QPointF(widget->mapToGlobal(position)), QPoint(),
        QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

void MoveMouse(QWidget* widget, QPoint position)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(position), QPointF(widget->mapToGlobal(position)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The timer is parented to the application, so it outlives the caller's scope. It polls every 10
// ms until it finds a visible message box, then stops, reports the box and accepts it. Only the
// Critical icon is written as "stop", and any modality other than NonModal is written as "modal".
void AcceptFatalReportWhenShown()
{
    // Owned by the application: the process ends while the report is handled.
    auto* timer = new QTimer(QApplication::instance());
    // The timer is the connection's context, so the lambda is dropped along with the timer.
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            timer->stop();
            QString text = box->text();
            text.replace(QStringLiteral("\r\n"), QStringLiteral("~"));
            const char* icon = box->icon() == QMessageBox::Critical ? "stop" : "other-icon";
            const char* modality = box->windowModality() == Qt::NonModal ? "not-modal" : "modal";
            std::fprintf(stderr, "fatal report [%s] %s %s hold=%d text=%s\n",
                box->windowTitle().toUtf8().constData(), icon, modality,
                static_cast<int>(app::EventHoldCount()), text.toUtf8().constData());
            std::fflush(stderr);
            box->accept();
            return;
        }
    });
    timer->start(10);
}

} // namespace support
