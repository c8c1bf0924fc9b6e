// How the multi-line box wraps its lines. Wrapping at word boundaries looks for a break point
// from the start of every line to the end of the unbroken run, so a long run without one costs
// time that grows with the square of its length (a megabyte pasted without a space: minutes);
// wrapping anywhere costs the same per character at any length.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace platform::detail {

// Runs of at least this many characters without a break point make the box wrap anywhere.
inline constexpr int kLongRunCharacters = 2048;

// The box wraps at word boundaries while none of its paragraphs has a long unbroken run, and
// anywhere from the moment one has. Call before the text goes in, so it is laid out only once:
// with the box's text about to be `text` (whole text), or about to get `text` inserted at the
// caret (insertion).
void FitWrapToWholeText(QPlainTextEdit& box, const QString& text);
void FitWrapToInsertion(QPlainTextEdit& box, const QString& text);

// The length of the longest run of `text` without a break point, counting `carried` characters
// of a run that goes on into it from before; stops counting at kLongRunCharacters.
int LongestUnbrokenRun(const QString& text, int carried = 0);

} // namespace platform::detail
