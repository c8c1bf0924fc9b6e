// Inside the Win32 backend only: how the multi-line box wraps its lines.
//
// The system's edit control wraps a line by measuring from the start of each wrapped line to the
// next break point, so a long run without one costs time that grows with the square of its length
// (under Wine 64 K characters take half a minute, a pasted megabyte never ends); without wrapping
// the cost per character is the same at any length. The box therefore wraps at word boundaries
// while none of its paragraphs has a long unbroken run, and stops wrapping (scrolling sideways
// instead) from the moment one has, until its whole text is set anew. A box asked for with a
// horizontal scroll bar never wraps.
#pragma once

#include "platform/native_handle.h"

#include <cstddef>
#include <string_view>

namespace platform::detail {

// Runs of at least this many characters without a break point stop the wrapping.
inline constexpr std::size_t kLongRunCharacters = 2048;

// The length of the longest run of `text` without a break point (white space, or a character of
// the East Asian scripts, between which lines may break), counting `carried` characters of a
// run that goes on into it from before; stops counting at kLongRunCharacters.
std::size_t LongestUnbrokenRun(std::wstring_view text, std::size_t carried = 0);

// Call before the text goes in, so that it is laid out once: with the box's whole text about to
// be `text`, or `text` about to be inserted at the caret. May replace the box's native control by
// one of the other kind; the handle, text, selection, place, stacking and focus stay.
void FitWrapToWholeText(NativeHandle edit, std::wstring_view text);
void FitWrapToInsertion(NativeHandle edit, std::wstring_view text);

} // namespace platform::detail
