// Inside the platform layer only: the table that turns handles into widgets and back, and the
// frame's hooks. This is the one header that may show toolkit types, and only platform/*.cpp
// include it.
#pragma once

#include "platform/controls.h"
#include "platform/message_queue.h"
#include "platform/native_handle.h"

#include <QPointer>
#include <QWidget>

namespace platform::detail {

enum class WidgetRole {
    topLevel,
    control,
};

struct RegisteredWidget
{
    QPointer<QWidget> widget;
    WidgetRole role = WidgetRole::control;
    ControlType type = ControlType::pushButton;
    std::int32_t commandNumber = 0;
};

NativeHandle Register(QWidget* widget, WidgetRole role, ControlType type = ControlType::pushButton,
    std::int32_t commandNumber = 0);
// Forgets `widget` and every registered widget inside it.
void UnregisterTree(QWidget* widget);

// The widget of a valid handle, or nullptr.
QWidget* WidgetOf(NativeHandle handle);
const RegisteredWidget* EntryOf(NativeHandle handle);
// The handle of exactly this widget, or none.
NativeHandle HandleOf(const QWidget* widget);
// The handle of the nearest registered widget that is `object` or holds it, or none. The inner
// parts of a control (a scroll area's viewport) thus answer for the control.
NativeHandle OwningHandle(const QObject* object);
// The handle of the registered widget that contains `handle`'s widget (its container), or none.
NativeHandle ContainerOf(NativeHandle handle);

const FrameHooks& Hooks();

// Destroyed widgets wait here until no event is being delivered, because a handler that closed
// the window may still be running inside a button's own click. Deleting them only from the
// outermost level keeps every widget alive while any of its code is on the stack.
void Bury(QWidget* widget);
void EmptyGraveyardWhenIdle();
// Counts the deliveries in progress; the application object calls these around each event.
void EnterDelivery();
void LeaveDelivery();

// Toolkit text to and from GBK bytes; line breaks pass unchanged. A NUL character, which no text
// of the program can hold, is left out of ToGbk's result; everything around it is kept.
QString FromGbk(std::string_view gbk);
std::string ToGbk(const QString& text);
// Text for a multi-line box, whose line break is LF: every CR LF, lone CR and lone LF is one line
// break, as it was typed or pasted.
QString ToBoxLineBreaks(QString text);

} // namespace platform::detail
