// Inside the platform layer only: the rule by which a multi-line box chooses how to wrap its lines,
// the same in every backend.
//
// Wrapping at word boundaries looks for a break point from the start of every line to the end of
// the unbroken run, so a long run without one costs time that grows with the square of its length
// (a megabyte pasted without a space: minutes). A multi-line box therefore wraps at word
// boundaries while none of its paragraphs has a long unbroken run, and gives that up (wrapping
// anywhere, or scrolling sideways where the control cannot) from the moment one has, until its
// whole text is set anew.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::detail {

// Runs of at least this many characters without a break point end wrapping at word boundaries.
inline constexpr std::size_t kLongRunCharacters = 2048;

// Where a line may break: white space (every Unicode space separator, line and paragraph
// separator, tab, line feed, vertical tab, form feed, carriage return, next line), NUL, and every
// character from the East Asian scripts on (U+2E80), between which lines break anyway.
bool IsBreakPoint(char16_t character);

// The length of the longest run of `text` without a break point, counting `carried` characters of
// a run that goes on into it from before; stops counting at kLongRunCharacters.
std::size_t LongestUnbrokenRun(std::u16string_view text, std::size_t carried = 0);

// The length of the run that ends `text`, counting `carried` characters of a run that goes on into
// it from before when `text` has no break point; at most kLongRunCharacters. What a box keeps to
// apply the rule to the next insertion at its end without reading its text back.
std::size_t TrailingRun(std::u16string_view text, std::size_t carried = 0);

// Whether a box whose text is about to be `text` as a whole wraps at word boundaries.
bool WrapsAtWordsForWholeText(std::u16string_view text);
// Whether a box that wraps at word boundaries still does after `text` goes in at a place that a
// run of `carried` characters ends.
bool WrapsAtWordsAfterInsertion(std::u16string_view text, std::size_t carried);

} // namespace platform::detail
