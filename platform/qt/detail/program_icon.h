// Inside the platform layer only: the program's icon.
#pragma once

#include <QIcon>

namespace platform::detail {

// The icon installed with the program, from the desktop's icon theme, so that the window looks
// like its launcher entry; when none is installed, the same picture built into the program at 16
// and 32 pixels. Needs the application object.
QIcon ProgramIcon();

} // namespace platform::detail
