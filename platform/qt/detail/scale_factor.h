// Inside the Qt backend only: a scale factor the toolkit cannot scale by.
#pragma once

namespace platform::detail {

// Before the application object is made: a QT_SCALE_FACTOR the toolkit would read as a number
// that is not a positive finite one (0, negative, infinite, not a number) is removed from the
// environment with one line on stderr, so that the window is drawn at the screen's own scale.
// The toolkit divides by this factor and would otherwise turn every size into one it cannot
// represent. A value it does not read as a number at all it ignores by itself.
void IgnoreAScaleFactorThatCannotScale();

} // namespace platform::detail
