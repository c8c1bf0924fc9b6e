// Keyboard focus. Focus given to a control of a hidden or inactive window is remembered by the
// toolkit and takes effect when the window becomes active.
#include "platform/focus.h"

#include "platform/qt/detail/registry.h"

#include <QApplication>

namespace platform {

NativeHandle GetFocus()
{
    return detail::OwningHandle(QApplication::focusWidget());
}

void SetFocus(NativeHandle handle)
{
    if (QWidget* widget = detail::WidgetOf(handle))
        widget->setFocus(Qt::OtherFocusReason);
}

NativeHandle GetWindowFocus(NativeHandle window)
{
    const QWidget* widget = detail::WidgetOf(window);
    return widget ? detail::OwningHandle(widget->focusWidget()) : NativeHandle::none;
}

} // namespace platform
