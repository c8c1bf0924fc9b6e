// How the multi-line box wraps its lines.
#include "platform/qt/detail/wrap_policy.h"

#include "platform/detail/wrap_rule.h"
#include "platform/qt/detail/qt_text.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::detail {

namespace {

void SetWrapAnywhere(QPlainTextEdit& box, bool anywhere)
{
    const QTextOption::WrapMode mode
        = anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (box.wordWrapMode() != mode)
        box.setWordWrapMode(mode);
}

} // namespace

void FitWrapToWholeText(QPlainTextEdit& box, const QString& text)
{
    SetWrapAnywhere(box, !WrapsAtWordsForWholeText(Utf16Of(text)));
}

void FitWrapToInsertion(QPlainTextEdit& box, const QString& text)
{
    if (box.wordWrapMode() == QTextOption::WrapAnywhere)
        return; // Only emptying the box, which sets its whole text, takes it back.
    // The run that ends at the caret goes on into the inserted text.
    const QTextDocument* document = box.document();
    std::size_t carried = 0;
    for (int position = box.textCursor().position() - 1;
         position >= 0 && carried < kLongRunCharacters; --position) {
        if (IsBreakPoint(document->characterAt(position).unicode()))
            break;
        ++carried;
    }
    SetWrapAnywhere(box, !WrapsAtWordsAfterInsertion(Utf16Of(text), carried));
}

} // namespace platform::detail
