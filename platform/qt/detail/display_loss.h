// Inside the platform layer only: the end of the program when its display goes away.
#pragma once

namespace platform::detail {

// From now on, losing the connection to the X server ends the process at once with exit code 1
// and one line on stderr, whichever library notices first: the toolkit's own connection, or the
// X library that the toolkit also opens the display with (whose default report is three lines).
void EndInOneLineWhenTheDisplayGoes();

} // namespace platform::detail
