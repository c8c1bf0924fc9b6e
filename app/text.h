// Text, the program's text value: an owned, zero-terminated GBK byte string, or the absent text.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace app {

// A text value owns its bytes and frees them itself. The absent text (a default-constructed
// Text) holds no bytes at all and counts as the empty text wherever a text is taken.
class Text
{
public:
    Text() = default;
    // Copies the bytes up to the first zero byte, if any. An empty view gives an allocated empty
    // text, not the absent one: only Text() and Copy() of an empty view are absent.
    explicit Text(std::string_view bytes);

    Text(const Text& other);
    Text& operator=(const Text& other);
    Text(Text&&) noexcept = default;
    Text& operator=(Text&&) noexcept = default;

    // A new block of length + 1 bytes from the text allocator, zero-filled. A failed allocation
    // ends the program with the fatal report that names the byte count.
    static Text Allocate(std::size_t length);
    // A copy of the bytes up to the first zero byte, or the absent text when that leaves none.
    static Text Copy(std::string_view bytes);

    bool IsAbsent() const { return !m_bytes; }
    // The bytes before the terminating zero; empty for the absent text.
    std::string_view View() const
    {
        return m_bytes ? std::string_view(m_bytes.get()) : std::string_view();
    }
    // Zero-terminated bytes; nullptr for the absent text.
    const char* Data() const { return m_bytes.get(); }
    char* MutableData() { return m_bytes.get(); }

private:
    std::unique_ptr<char[]> m_bytes;
};

// The message of the fatal report for a failed allocation of `byteCount` bytes, as GBK bytes:
// "分配 %d 字节内存失败!" with the count in decimal.
std::string BuildAllocationFailureMessage(std::size_t byteCount);

} // namespace app
