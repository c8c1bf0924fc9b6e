// Inside the platform layer only: how toolkit input becomes the frame's messages.
#pragma once

class QEvent;
class QObject;

namespace platform::detail {

// Offers a key, mouse or wheel event addressed to one of our widgets to the frame's
// pre-translation before the widget sees it. Returns true when the event must not be delivered
// (the frame consumed it, or a replacement was delivered in its place).
bool PreTranslateInput(QObject* receiver, QEvent* event);
// Reports focus changes of our widgets to the frame, after the toolkit has handled them.
void ReportFocusChange(QObject* receiver, QEvent* event);

} // namespace platform::detail
