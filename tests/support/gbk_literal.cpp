// Converts test expectations from readable UTF-8 to GBK with iconv, independently of the
// program's own conversion.
#include "tests/support/gbk_literal.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <iconv.h>

std::string Gbk(std::string_view utf8)
{
    iconv_t converter = iconv_open("GBK", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv cannot convert UTF-8 to GBK";
        return {};
    }
    std::string input(utf8);
    // A GBK character never takes more bytes than its UTF-8 form.
    std::string output(input.size(), '\0');
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1))
        ADD_FAILURE() << "no GBK form for \"" << utf8 << "\" (errno " << errno << ")";
    iconv_close(converter);
    output.resize(output.size() - outLeft);
    return output;
}
