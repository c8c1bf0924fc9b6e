// How the multi-line box wraps its lines.
#include "platform/qt/detail/wrap_policy.h"

#include <algorithm>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::detail {

namespace {

// Spaces and line breaks, and the characters of the East Asian scripts, between which lines may
// break anyway. Anything else continues a run.
bool IsBreakPoint(QChar character)
{
    return character.isSpace() || character.unicode() >= 0x2E80 || character.isNull();
}

void SetWrapAnywhere(QPlainTextEdit& box, bool anywhere)
{
    const QTextOption::WrapMode mode
        = anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (box.wordWrapMode() != mode)
        box.setWordWrapMode(mode);
}

} // namespace

int LongestUnbrokenRun(const QString& text, int carried)
{
    int longest = carried;
    int run = carried;
    for (const QChar character : text) {
        if (IsBreakPoint(character)) {
            run = 0;
            continue;
        }
        longest = std::max(longest, ++run);
        if (longest >= kLongRunCharacters)
            break;
    }
    return longest;
}

void FitWrapToWholeText(QPlainTextEdit& box, const QString& text)
{
    SetWrapAnywhere(box, LongestUnbrokenRun(text) >= kLongRunCharacters);
}

void FitWrapToInsertion(QPlainTextEdit& box, const QString& text)
{
    if (box.wordWrapMode() == QTextOption::WrapAnywhere)
        return; // Only emptying the box, which sets its whole text, takes it back.
    // The run that ends at the caret goes on into the inserted text.
    const QTextDocument* document = box.document();
    int carried = 0;
    for (int position = box.textCursor().position() - 1;
         position >= 0 && carried < kLongRunCharacters; --position) {
        if (IsBreakPoint(document->characterAt(position)))
            break;
        ++carried;
    }
    SetWrapAnywhere(box, LongestUnbrokenRun(text, carried) >= kLongRunCharacters);
}

} // namespace platform::detail
