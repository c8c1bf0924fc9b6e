// The chat logic's text helpers: comparing, measuring and joining GBK texts.
#pragma once

#include "app/text.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace chat {

// Compares two texts byte by byte as unsigned bytes, each up to its first zero byte: -1 when `a`
// sorts before `b`, 0 when they are equal, +1 when `a` sorts after `b`. An absent text (an empty
// view) is the empty text, which sorts before every non-empty text.
std::int32_t CompareText(std::string_view a, std::string_view b);

// The number of bytes before the first zero byte; 0 for an absent text.
std::int32_t TextLength(std::string_view text);

// A new text holding the parts one after another, each up to its first zero byte; absent parts
// add nothing. Always a new text, never the absent one, even when every part is empty. Takes one
// block from the text allocator, so running out of memory ends the program with the fatal report.
app::Text ConcatTexts(std::initializer_list<std::string_view> parts);

} // namespace chat
