// Inside the Qt backend only: the characters a multi-line box shows differently, and where they
// stand.
#include "platform/qt/detail/exact_text.h"

#include "platform/qt/detail/qt_text.h"

#include <algorithm>
#include <vector>

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::detail {

namespace {

constexpr char16_t kShownInstead = u' ';
constexpr char kSubstitutionsName[] = "hehe-exact-text";

bool IsShownInstead(char16_t character)
{
    return character == QChar::ParagraphSeparator || character == QChar::LineSeparator
        || character == 0xFDD0 || character == 0xFDD1;
}

// The characters shown as spaces in one document, by position, kept in step with every change of
// the document, the user's typing and undoing included: a change drops those it removes and moves
// those after it. A document's own text never holds any of them, so a removed one cannot come back
// through an undo step; the space shown for it does.
class Substitutions : public QObject
{
public:
    explicit Substitutions(QTextDocument& document)
        : QObject(&document)
    {
        setObjectName(QLatin1String(kSubstitutionsName));
        connect(&document, &QTextDocument::contentsChange, this, &Substitutions::Follow);
    }

    static Substitutions& Of(QTextDocument& document)
    {
        auto* found = document.findChild<QObject*>(
            QLatin1String(kSubstitutionsName), Qt::FindDirectChildrenOnly);
        return found ? *static_cast<Substitutions*>(found) : *new Substitutions(document);
    }

    static const Substitutions* Find(const QTextDocument& document)
    {
        return static_cast<const Substitutions*>(document.findChild<QObject*>(
            QLatin1String(kSubstitutionsName), Qt::FindDirectChildrenOnly));
    }

    // Remembers the characters of `text`, inserted at `position`, that the document shows as
    // spaces.
    void Add(int position, const QString& text)
    {
        std::vector<Entry> added;
        for (qsizetype index = 0; index < text.size(); ++index) {
            const char16_t character = text.at(index).unicode();
            if (IsShownInstead(character))
                added.push_back({ position + static_cast<int>(index), character });
        }
        if (added.empty())
            return;
        const auto at = FirstAtOrAfter(position);
        m_entries.insert(at, added.begin(), added.end());
    }

    // Puts the remembered characters back into `text`, the document's characters from `start` on.
    void Restore(QString& text, int start) const
    {
        const int end = start + static_cast<int>(text.size());
        for (auto entry = FirstAtOrAfter(start); entry != m_entries.end() && entry->position < end;
             ++entry)
            text[entry->position - start] = QChar(entry->character);
    }

private:
    struct Entry
    {
        int position;
        char16_t character;
    };

    std::vector<Entry>::iterator FirstAtOrAfter(int position)
    {
        return std::lower_bound(m_entries.begin(), m_entries.end(), position,
            [](const Entry& entry, int value) { return entry.position < value; });
    }
    std::vector<Entry>::const_iterator FirstAtOrAfter(int position) const
    {
        return std::lower_bound(m_entries.begin(), m_entries.end(), position,
            [](const Entry& entry, int value) { return entry.position < value; });
    }

    void Follow(int position, int removed, int added)
    {
        const auto first = FirstAtOrAfter(position);
        const auto last = FirstAtOrAfter(position + removed);
        const auto rest = m_entries.erase(first, last);
        for (auto entry = rest; entry != m_entries.end(); ++entry)
            entry->position += added - removed;
    }

    std::vector<Entry> m_entries;
};

QString ShownText(const QString& text)
{
    const auto first = std::find_if(text.begin(), text.end(),
        [](QChar character) { return IsShownInstead(character.unicode()); });
    if (first == text.end())
        return text;
    QString shown = text;
    for (qsizetype index = first - text.begin(); index < shown.size(); ++index) {
        if (IsShownInstead(shown.at(index).unicode()))
            shown[index] = QChar(kShownInstead);
    }
    return shown;
}

} // namespace

void InsertExactly(QTextCursor& cursor, const QString& text)
{
    QTextDocument& document = *cursor.document();
    Substitutions& substitutions = Substitutions::Of(document);
    const int position = cursor.selectionStart();
    cursor.insertText(ShownText(text));
    substitutions.Add(position, text);
}

void SetPlainTextExactly(QPlainTextEdit& box, const QString& text)
{
    Substitutions& substitutions = Substitutions::Of(*box.document());
    box.setPlainText(ShownText(text));
    substitutions.Add(0, text);
}

QString ExactText(const QTextDocument& document, int start, int end)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    // Paragraphs are the box's lines; a character the document would read as a paragraph break
    // is only put back below.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (const Substitutions* substitutions = Substitutions::Find(document))
        substitutions->Restore(text, std::min(start, end));
    return text;
}

std::string ExactGbk(const QTextDocument& document)
{
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (const Substitutions* substitutions = Substitutions::Find(document))
        substitutions->Restore(text, 0);
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return ToGbk(text);
}

} // namespace platform::detail
