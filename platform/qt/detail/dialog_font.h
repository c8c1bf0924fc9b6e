// Inside the platform layer only: the font of the program's windows and controls.
#pragma once

#include <QFont>

namespace platform::detail {

// The default dialog font: the desktop's font family at the one size the windows' fixed layouts
// were drawn for, whatever size the desktop asks for. Every place and size of a control is a
// fixed number of pixels, so a larger desktop font would only clip captions; a fixed size keeps
// every text whole and never smaller than at the default settings. The display's scale factor
// still enlarges it along with everything else.
QFont DialogFont();

} // namespace platform::detail
