// How the multi-line box wraps its lines, by the rule of platform/detail/wrap_rule.h: wrapping
// anywhere costs the same per character at any length.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace platform::detail {

// The box wraps at word boundaries while none of its paragraphs has a long unbroken run, and
// anywhere from the moment one has. Call before the text goes in, so it is laid out only once:
// with the box's text about to be `text` (whole text), or about to get `text` inserted at the
// caret (insertion).
void FitWrapToWholeText(QPlainTextEdit& box, const QString& text);
void FitWrapToInsertion(QPlainTextEdit& box, const QString& text);

} // namespace platform::detail
