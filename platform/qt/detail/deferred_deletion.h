// Inside the platform layer only: widgets destroyed while events are being delivered.
//
// A handler that closes the window may still be running inside a button's own click, so a
// destroyed widget is only hidden and buried here, and freed once no event is being delivered.
// Deleting only from the outermost level keeps every widget alive while any of its code is on
// the stack.
#pragma once

class QWidget;

namespace platform::detail {

void Bury(QWidget* widget);
// Frees the buried widgets unless an event is being delivered.
void EmptyGraveyardWhenIdle();

// Counts one delivery in progress for its lifetime; the application object opens one around
// each event.
class ScopedDelivery
{
public:
    ScopedDelivery();
    ~ScopedDelivery();
    ScopedDelivery(const ScopedDelivery&) = delete;
    ScopedDelivery& operator=(const ScopedDelivery&) = delete;
};

} // namespace platform::detail
