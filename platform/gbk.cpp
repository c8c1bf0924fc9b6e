// GB18030 conversion with glibc's iconv. GB18030 is a superset of GBK in which every GBK text
// keeps its bytes and every other character still has a form, so nothing typed is ever lost.
#include "platform/gbk.h"

#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

// Converts with one descriptor per call; a bad byte is replaced and skipped, so conversion always
// finishes.
std::string Convert(
    const char* to, const char* from, std::string_view input, std::string_view replacement)
{
    std::string output;
    if (input.empty())
        return output;
    iconv_t descriptor = iconv_open(to, from);
    if (descriptor == reinterpret_cast<iconv_t>(-1))
        return std::string(input);
    output.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t written = 0;
    while (inLeft > 0) {
        char* out = output.data() + written;
        std::size_t outLeft = output.size() - written;
        const std::size_t result = iconv(descriptor, &in, &inLeft, &out, &outLeft);
        written = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: an invalid or truncated sequence.
        if (output.size() < written + replacement.size() + 16)
            output.resize(output.size() * 2 + replacement.size() + 16);
        output.replace(written, replacement.size(), replacement);
        written += replacement.size();
        ++in;
        --inLeft;
        iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(descriptor);
    output.resize(written);
    return output;
}

} // namespace

std::string GbkToUtf8(std::string_view gbk)
{
    return Convert("UTF-8", "GB18030", gbk, "\xef\xbf\xbd");
}

std::string Utf8ToGbk(std::string_view utf8)
{
    return Convert("GB18030", "UTF-8", utf8, "?");
}

} // namespace platform
