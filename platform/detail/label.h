// Inside the platform layer only: the self-drawn label.
#pragma once

#include <QWidget>

namespace platform::detail {

// The label paints itself: button-face fill, then its text (the widget's window title) in one
// line, left-aligned and vertically centred, drawn without a background and not clipped to its
// rectangle. Screen readers get it through its own accessible interface (see accessibility.h).
class Label : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform::detail
