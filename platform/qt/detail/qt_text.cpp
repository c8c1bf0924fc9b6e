// Conversions between GBK bytes and toolkit strings, through the program's one GB18030 converter.
#include "platform/qt/detail/qt_text.h"

#include "platform/detail/native_text.h"
#include "platform/gbk.h"

namespace platform::detail {

QString FromGbk(std::string_view gbk)
{
    // GbkToUtf16 gives UTF-16 units that QString takes as they are, with the length cast to the
    // toolkit's size type.
    const std::u16string text = GbkToUtf16(gbk);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToGbk(const QString& text)
{
    // Utf16Of only views the string's units, which holds here because `text` stays alive and
    // unchanged for the whole call.
    return GbkWithoutNul(Utf16Of(text));
}

QString ToBoxLineBreaks(QString text)
{
    // With no CR in the text, every break is already a lone LF, so the text is returned as it
    // came, without building a copy.
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString result;
    result.reserve(text.size());
    // Each piece is appended with its break given as "\n", so "a\r\nb\rc" becomes "a\nb\nc".
    ForEachPieceWithLineBreaks(Utf16Of(text), u"\n", [&](std::u16string_view piece) {
        result.append(QStringView(piece.data(), static_cast<qsizetype>(piece.size())));
    });
    return result;
}

QString PlainTextFromGbk(std::string_view gbk)
{
    return ToBoxLineBreaks(FromGbk(gbk));
}

std::string GbkFromDocumentText(QString text)
{
    // Paragraph separators become CR LF before conversion, so "a", U+2029, "b" leaves as "a\r\nb".
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return ToGbk(text);
}

} // namespace platform::detail
