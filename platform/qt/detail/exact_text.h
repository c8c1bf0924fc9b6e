// Inside the Qt backend only: a multi-line box's text kept exactly as it was put in.
#pragma once

#include <string>

#include <QString>

class QPlainTextEdit;
class QTextCursor;
class QTextDocument;

namespace platform::detail {

// A multi-line box's document gives some characters a meaning of its own: it starts a paragraph
// at U+2029 and at its frame marks U+FDD0 and U+FDD1 (as at a line break), draws U+2028 as a line
// break, and its plain text, which is what the toolkit copies, turns U+2028 into LF and U+00A0
// into a space. The box shows each of the first four as a space instead and remembers which
// character stood there, and its text is read and copied from the document's own characters with
// those put back: what is read or copied is what was put in, and only CR and LF break lines.
// Positions stay the document's, one shown character for each UTF-16 unit of the text.

// `text`, with LF line breaks, in place of the cursor's selection; the cursor ends after it. The
// change is an undo step when the document records them.
void InsertExactly(QTextCursor& cursor, const QString& text);

// Replaces the box's whole text with `text`, which has LF line breaks.
void SetPlainTextExactly(QPlainTextEdit& box, const QString& text);

// The text between two positions of the document as it was put in, LF between lines.
QString ExactText(const QTextDocument& document, int start, int end);

// The document's whole text as GBK bytes, CR LF between lines.
std::string ExactGbk(const QTextDocument& document);

} // namespace platform::detail
