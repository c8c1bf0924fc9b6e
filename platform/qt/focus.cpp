// Keyboard focus. Focus given to a control of a hidden or inactive window is remembered by the
// toolkit and takes effect when the window becomes active.
#include "platform/focus.h"

#include "platform/qt/detail/registry.h"

#include <QApplication>

namespace platform {

WindowId GetFocus()
{
    return detail::OwningHandle(QApplication::focusWidget());
}

void SetFocus(WindowId handle)
{
    if (QWidget* widget = detail::WidgetOf(handle))
        widget->setFocus(Qt::OtherFocusReason);
}

WindowId GetWindowFocus(WindowId window)
{
    const QWidget* widget = detail::WidgetOf(window);
    return widget ? detail::OwningHandle(widget->focusWidget()) : WindowId::none;
}

} // namespace platform
