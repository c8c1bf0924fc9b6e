// Another client may destroy our top-level window behind the toolkit's back; the toolkit then
// keeps a widget without a native window and the program would run on with nothing to show. The
// window system tells every client about the destruction of its windows, so we listen for that.
#include "platform/qt/detail/external_destruction.h"

#include "platform/qt/detail/registry.h"
#include "platform/window.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QTimer>
#include <QWidget>

namespace platform::detail {

namespace {

class DestructionFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->testAttribute(Qt::WA_WState_Created)
                || widget->internalWinId() != destroyed->window)
                continue;
            const WindowId handle = HandleOf(widget);
            // Not from inside the toolkit's handling of the window-system event: the frame's
            // handlers may pump events themselves.
            if (handle != WindowId::none && detail::IsTopLevel(handle))
                QTimer::singleShot(0, widget, [handle] { DestroyWindow(handle); });
        }
        return false;
    }
};

} // namespace

void WatchForExternalDestruction()
{
    static DestructionFilter* filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new DestructionFilter;
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

} // namespace platform::detail
