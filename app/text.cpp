// The text value and the text allocator behind every new text.
#include "app/text.h"

#include "app/fatal_error.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <new>

namespace app {

namespace {

constexpr std::string_view kFailurePrefix = "\xb7\xd6\xc5\xe4\x20"; // "分配 "
constexpr std::string_view kFailureSuffix
    = "\x20\xd7\xd6\xbd\xda\xc4\xda\xb4\xe6\xca\xa7\xb0\xdc\x21"; // " 字节内存失败!"

// The text allocator: every text's bytes come from here, so that running out of memory ends the
// program in one place with one message. The report is made after leaving the handler, because it
// runs a modal loop and the exception has nothing more to tell.
std::unique_ptr<char[]> AllocateBytes(std::size_t length)
{
    // A length that leaves no room for the terminator cannot be served; asking for the largest
    // block instead makes it fail like any other impossible request.
    std::size_t byteCount = length < std::numeric_limits<std::size_t>::max()
        ? length + 1
        : std::numeric_limits<std::size_t>::max();
    char* bytes = nullptr;
    try {
        bytes = new char[byteCount]();
    } catch (const std::bad_alloc&) {
        bytes = nullptr;
    }
    if (!bytes)
        ReportFatalError(BuildAllocationFailureMessage(byteCount));
    return std::unique_ptr<char[]>(bytes);
}

std::string_view UpToFirstZero(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

} // namespace

Text::Text(std::string_view bytes)
{
    bytes = UpToFirstZero(bytes);
    m_bytes = AllocateBytes(bytes.size());
    if (!bytes.empty())
        std::memcpy(m_bytes.get(), bytes.data(), bytes.size());
}

Text::Text(const Text& other)
{
    if (!other.IsAbsent())
        *this = Text(other.View());
}

Text& Text::operator=(const Text& other)
{
    // Copying first keeps self-assignment harmless.
    Text copy(other);
    m_bytes = std::move(copy.m_bytes);
    return *this;
}

Text Text::Allocate(std::size_t length)
{
    Text text;
    text.m_bytes = AllocateBytes(length);
    return text;
}

Text Text::Copy(std::string_view bytes)
{
    bytes = UpToFirstZero(bytes);
    return bytes.empty() ? Text() : Text(bytes);
}

std::string BuildAllocationFailureMessage(std::size_t byteCount)
{
    char digits[std::numeric_limits<std::size_t>::digits10 + 1];
    char* end = std::to_chars(digits, digits + sizeof digits, byteCount).ptr;
    std::string message(kFailurePrefix);
    message.append(digits, end);
    message.append(kFailureSuffix);
    return message;
}

} // namespace app
