// Inside the platform layer only: the program's icon.
#pragma once

namespace platform::detail {

// Gives the application the program's icon: at once the picture built into the program at 16
// and 32 pixels, and right after the first of its windows has been shown and drawn, the icon
// installed with the program in the desktop's icon theme when there is one, so that the window
// looks like its launcher entry. Looking the installed icon up and handing every size of it to
// the window system costs more than building the window, and the window needs no more than the
// built-in sizes before it is on the screen. Needs the application object.
void SetProgramIcon();

} // namespace platform::detail
