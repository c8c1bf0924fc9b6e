// The fatal error report: the one way the frame and the services end the program on failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// Raises the event hold count for good, shows the report (title "错误", stop icon, OK button, not
// modal) and waits until the user closes it, drops the end routines and ends the process with
// exit code -1. `message` and the result are GBK bytes; a code of 0 means no code.
[[noreturn]] void ReportFatalError(std::string_view message, std::int32_t code = 0);

// The report's text: "运行时出错!" CR LF CR LF, then "错误代码：" code CR LF CR LF when code is not
// 0, then "错误信息：" message CR LF when the message is not empty.
std::string BuildFatalReportText(std::string_view message, std::int32_t code);

} // namespace app
