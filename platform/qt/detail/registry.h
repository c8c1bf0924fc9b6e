// Inside the platform layer only: the table that turns handles into widgets and back. Like every
// header under detail/, it may show toolkit types, and only the platform layer includes it.
#pragma once

#include "platform/controls.h"
#include "platform/detail/handle_registry.h"
#include "platform/window_id.h"

#include <QPointer>
#include <QWidget>

namespace platform::detail {

struct RegisteredWidget : HandleFacts
{
    QPointer<QWidget> widget;
};

WindowId Register(QWidget* widget, HandleRole role, ControlType type = ControlType::pushButton,
    std::int32_t commandNumber = 0);
// Forgets `widget` and every registered widget inside it.
void UnregisterTree(QWidget* widget);

// The widget of a valid handle, or nullptr.
QWidget* WidgetOf(WindowId handle);
const RegisteredWidget* EntryOf(WindowId handle);
// The handle of exactly this widget, or none.
WindowId HandleOf(const QWidget* widget);
// The handle of the nearest registered widget that is `object` or holds it, or none. The inner
// parts of a control (a scroll area's viewport) thus answer for the control.
WindowId OwningHandle(const QObject* object);
// The handle of the registered widget that contains `handle`'s widget (its container), or none.
WindowId ContainerOf(WindowId handle);

} // namespace platform::detail
