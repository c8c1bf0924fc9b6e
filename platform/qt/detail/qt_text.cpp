// Conversions between GBK bytes and toolkit strings, through the program's one GB18030 converter.
#include "platform/qt/detail/qt_text.h"

#include "platform/gbk.h"

namespace platform::detail {

QString FromGbk(std::string_view gbk)
{
    const std::u16string text = GbkToUtf16(gbk);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToGbk(const QString& text)
{
    if (text.contains(QChar::Null)) {
        QString withoutNul = text;
        return ToGbk(withoutNul.remove(QChar::Null));
    }
    return Utf16ToGbk(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

QString ToBoxLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString PlainTextFromGbk(std::string_view gbk)
{
    return ToBoxLineBreaks(FromGbk(gbk));
}

std::string GbkFromDocumentText(QString text)
{
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return ToGbk(text);
}

} // namespace platform::detail
