// The fatal error report.
#include "app/fatal_error.h"

#include "app/end_processing.h"
#include "app/event_hold.h"
#include "app/frame_texts.h"
#include "platform/message_box.h"

namespace app {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::int32_t kFatalExitCode = -1;
} // namespace

std::string BuildFatalReportText(std::string_view message, std::int32_t code)
{
    std::string text(kReportHeading);
    text += kLineEnd;
    text += kLineEnd;
    if (code != 0) {
        text += kReportCodeLabel;
        text += std::to_string(code);
        text += kLineEnd;
        text += kLineEnd;
    }
    if (!message.empty()) {
        text += kReportMessageLabel;
        text += message;
        text += kLineEnd;
    }
    return text;
}

void ReportFatalError(std::string_view message, std::int32_t code)
{
    // Up for good: no handler runs while the report is shown, nor after it.
    RaiseEventHold();
    const std::string text = BuildFatalReportText(message, code);
    // Not modal: the program's windows still take input, which runs no handler.
    platform::ShowMessageBox(platform::MessageBoxRequest {
        platform::WindowId::none, text, kReportTitle, platform::kMessageBoxIconStop });
    DropEndRoutines();
    EndProgram(kFatalExitCode);
}

} // namespace app
