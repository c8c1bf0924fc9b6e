// Inside the platform layer only: the self-drawn label.
#pragma once

#include <QWidget>

namespace platform::detail {

// The label paints itself: its text (the widget's window title) in one line, left-aligned and
// vertically centred, drawn without a background and not clipped to its rectangle, in the button
// text colour of the palette in force (black in the skin's), so it reads on any desktop's button
// face. Screen readers get it through its own accessible interface (see accessibility.h).
//
// Its button-face background is the one its container paints behind it: filling it here as well
// would look the same at whole scale factors, but at fractional ones the label's last device row
// can be the one the group box draws its frame on, and the fill would cut the frame.
class Label : public QWidget
{
public:
    explicit Label(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform::detail
