// The same append as a send's, made by a plain program straight to the system's own multi-line
// control: what the window system alone costs, for the send benchmark to set beside the program.
#pragma once

#include <cstddef>
#include <string_view>

namespace bench {

// The control's name in the table, or nullptr where there is no system control to compare with.
const char* NativeControlName();
// The median milliseconds of appending `entry` (GBK, CR LF line breaks) at the end of a
// multi-line control that holds `history` (the same), the events it leaves handled.
double NativeAppendMilliseconds(std::string_view history, std::string_view entry, int runs);

} // namespace bench
