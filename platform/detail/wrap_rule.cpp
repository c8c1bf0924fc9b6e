// The multi-line box's wrap rule.
#include "platform/detail/wrap_rule.h"

#include <algorithm>

namespace platform::detail {

bool IsBreakPoint(char16_t character)
{
    // Every code unit from U+2E80 up counts, including both surrogate halves of characters beyond
    // U+FFFF.
    if (character >= 0x2E80)
        return true;
    switch (character) {
    case 0x0000:
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
        return true;
    default:
        // U+2000 to U+200A are the remaining space separators.
        return character >= 0x2000 && character <= 0x200A;
    }
}

std::size_t LongestUnbrokenRun(std::u16string_view text, std::size_t carried)
{
    // `carried` starts both counters, so a text with no break point continues the run before it:
    // with carried 2000, 48 letters reach 2048 and counting stops.
    std::size_t longest = carried;
    std::size_t run = carried;
    for (const char16_t character : text) {
        if (IsBreakPoint(character)) {
            run = 0;
            continue;
        }
        longest = std::max(longest, ++run);
        if (longest >= kLongRunCharacters)
            break;
    }
    return std::min(longest, kLongRunCharacters);
}

std::size_t TrailingRun(std::u16string_view text, std::size_t carried)
{
    std::size_t run = 0;
    // The scan runs backwards from the end and stops once the run reaches the limit.
    for (auto it = text.rbegin(); it != text.rend() && run < kLongRunCharacters; ++it) {
        if (IsBreakPoint(*it))
            return run;
        ++run;
    }
    // With no break point at all, the run joins the one before it: "cd" with carried 5 gives 7.
    return std::min(run + carried, kLongRunCharacters);
}

bool WrapsAtWordsForWholeText(std::u16string_view text)
{
    // A text set as a whole starts with no carried run.
    return LongestUnbrokenRun(text) < kLongRunCharacters;
}

bool WrapsAtWordsAfterInsertion(std::u16string_view text, std::size_t carried)
{
    return LongestUnbrokenRun(text, carried) < kLongRunCharacters;
}

} // namespace platform::detail
