// The fatal report's text from any message bytes and any code. Property: it is exactly the
// heading, the code paragraph when the code is not 0, and the message line when the message is
// not empty, each in its place and nothing else.
#include "app/fatal_error.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

constexpr std::string_view kHeading = "\xd4\xcb\xd0\xd0\xca\xb1\xb3\xf6\xb4\xed!\r\n\r\n";
constexpr std::string_view kCodeLabel = "\xb4\xed\xce\xf3\xb4\xfa\xc2\xeb\xa3\xba";
constexpr std::string_view kMessageLabel = "\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2\xa3\xba";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const auto code = provider.ConsumeIntegral<std::int32_t>();
    const std::string message = provider.ConsumeRemainingBytesAsString();

    const std::string text = app::BuildFatalReportText(message, code);
    std::string_view rest(text);
    FUZZ_CHECK(rest.substr(0, kHeading.size()) == kHeading);
    rest.remove_prefix(kHeading.size());
    if (code != 0) {
        const std::string paragraph = std::string(kCodeLabel) + std::to_string(code) + "\r\n\r\n";
        FUZZ_CHECK(rest.substr(0, paragraph.size()) == paragraph);
        rest.remove_prefix(paragraph.size());
    }
    if (!message.empty()) {
        FUZZ_CHECK(rest.substr(0, kMessageLabel.size()) == kMessageLabel);
        rest.remove_prefix(kMessageLabel.size());
        FUZZ_CHECK(rest.substr(0, message.size()) == message);
        rest.remove_prefix(message.size());
        FUZZ_CHECK(rest == "\r\n");
    } else {
        FUZZ_CHECK(rest.empty());
    }
    return 0;
}
