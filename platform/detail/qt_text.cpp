// Conversions between GBK bytes and toolkit strings, through the program's one GB18030 converter.
#include "platform/detail/qt_text.h"

#include "platform/gbk.h"

namespace platform::detail {

QString FromGbk(std::string_view gbk)
{
    // The converter works between GBK and UTF-8, so the text passes through UTF-8; the size is
    // passed explicitly, so an embedded NUL does not end the string early.
    const std::string utf8 = GbkToUtf8(gbk);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToGbk(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    // In UTF-8 a zero byte only ever encodes U+0000, so removing zero bytes splits no other
    // character.
    utf8.replace('\0', QByteArray());
    return Utf8ToGbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString ToBoxLineBreaks(QString text)
{
    // CR LF is replaced first; otherwise its CR would become one LF and its LF a second.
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
    // Each paragraph separator becomes CR LF, which ToGbk passes through unchanged.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return ToGbk(text);
}

} // namespace platform::detail
