// The fatal error report's text, byte for byte: a pure builder, checked in every build.
#include "app/fatal_error.h"
#include "tests/support/gbk_literal.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// Each row builds its expected text from the heading. A code label, the number and two CR LF
// follow only for a nonzero code, and a message label, the message and CR LF follow only for a
// non-empty message. The rows with code 0 show that 0 counts as no code, so "neither" is the
// heading alone.
TEST(FatalReportText, HeadingThenTheCodeAndTheMessageWhenGiven)
{
    const std::string heading = Gbk("运行时出错!") + "\r\n\r\n";
    const std::string codeLabel = Gbk("错误代码：");
    const std::string messageLabel = Gbk("错误信息：");
    const std::string message = Gbk("载入窗口模板数据段出错!");
    struct Row
    {
        const char* name;
        std::string message;
        std::int32_t code;
        std::string expected;
    };
    const Row rows[] = {
        { "message without a code", message, 0, heading + messageLabel + message + "\r\n" },
        { "code and message", message, 42,
            heading + codeLabel + "42\r\n\r\n" + messageLabel + message + "\r\n" },
        { "negative code", message, -1,
            heading + codeLabel + "-1\r\n\r\n" + messageLabel + message + "\r\n" },
        { "smallest code", "x", std::numeric_limits<std::int32_t>::min(),
            heading + codeLabel + "-2147483648\r\n\r\n" + messageLabel + "x\r\n" },
        { "code without a message", "", 7, heading + codeLabel + "7\r\n\r\n" },
        { "neither", "", 0, heading },
        { "format directives in the message stay as they are", "100% %s %d %n", 0,
            heading + messageLabel + "100% %s %d %n\r\n" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The message is passed in as given. The percent-sign row therefore expects it unchanged,
        // and the smallest int32 expects all of its digits, "-2147483648".
        EXPECT_EQ(app::BuildFatalReportText(row.message, row.code), row.expected);
    }
}

// Pins the exact encoded bytes instead of going through the Gbk helper, so a change in that helper
// cannot hide a change in the report.
TEST(FatalReportText, BytesOfTheReportWithoutACode)
{
    // The exclamation mark is ASCII, the colon full-width; nothing but CR LF ends a line.
    EXPECT_EQ(app::BuildFatalReportText("\xc3\xfb", 0),
        "\xd4\xcb\xd0\xd0\xca\xb1\xb3\xf6\xb4\xed!\r\n\r\n"
        "\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2\xa3\xba\xc3\xfb\r\n");
}

} // namespace
