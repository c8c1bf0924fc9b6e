// Input that waits in the queue, or arrives later, so that tests can watch who handles it: the
// pumps under test, or nobody.
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace support {

// Posts a left-button press and release at the middle of `widget`. Nothing is delivered until
// somebody handles pending events; then the input goes the way a real click does, pre-translation
// included.
void PostClick(QWidget* widget);

// Runs `action` once, `milliseconds` from now, from whatever loop handles events then; never when
// `context` (the application object when none) is gone by that time.
void RunAfter(int milliseconds, std::function<void()> action, QObject* context = nullptr);

// Clicks `widget` with the left button `milliseconds` from now, from whatever loop handles events
// then; nothing happens when the widget is gone by that time.
void ClickAfter(int milliseconds, QWidget* widget);

} // namespace support
