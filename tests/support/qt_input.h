// The widgets behind the frame's handles, so that tests can drive them with QTest, and the fatal
// report's message box, which tests close by program.
#pragma once

#include "app/definition.h"
#include "platform/window_id.h"
#include "tests/support/test_definitions.h"

#include <cstddef>
#include <cstdint>

#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

namespace support {

// The widget of a handle, or nullptr when the handle names no window any more.
QWidget* WidgetOf(platform::WindowId handle);
// The widget behind a control right now, or nullptr; the history box is a different widget once
// it has turned multi-line, so callers look it up again after every action.
QWidget* WidgetOf(app::ControlRef control);
// The native handle of a unit of a loaded window (none before it is built or after it is gone).
platform::WindowId UnitNative(std::size_t unit, std::uint32_t windowNumber = kTestWindowNumber);
QWidget* UnitWidget(std::size_t unit, std::uint32_t windowNumber = kTestWindowNumber);

// The widget that has the keyboard focus, or nullptr.
QWidget* FocusedWidget();
// Waits until `window` is the active window; false when it does not become active in time.
bool WaitUntilActive(QWidget* window);

// Sends exactly one key press or release to `widget`, through the application as real input
// goes (QTest's own key functions add presses of the modifier keys around it).
void SendKey(QWidget* widget, bool press, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
    const QString& text = {});

// Sends one wheel event to `widget` at `position`: `delta` in eighths of a degree, 120 a notch.
void TurnWheel(QWidget* widget, QPoint position, int delta, Qt::KeyboardModifiers modifiers = {});
// Sends one mouse move to `widget` at `position` (which may lie outside it) with no button down.
void MoveMouse(QWidget* widget, QPoint position);

// Starts a timer that waits for the fatal report's message box. When it is shown, one line goes
// to stderr, "fatal report [<title>] <icon> <modality> hold=<count> text=<text>", with CR LF in
// the text written as "~", and the box is accepted. For death tests: call it inside the statement
// that is expected to end the process.
void AcceptFatalReportWhenShown();

} // namespace support
