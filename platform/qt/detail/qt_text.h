// Inside the platform layer only: GBK texts as toolkit strings and back.
#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace platform::detail {

// The toolkit string's UTF-16 units, as long as the string lives unchanged.
inline std::u16string_view Utf16Of(const QString& text)
{
    return { reinterpret_cast<const char16_t*>(text.utf16()),
        static_cast<std::size_t>(text.size()) };
}

// Toolkit text to and from GBK bytes; line breaks pass unchanged. A NUL character, which no text
// of the program can hold, is left out of ToGbk's result; everything around it is kept.
QString FromGbk(std::string_view gbk);
std::string ToGbk(const QString& text);

// Text for a multi-line box, whose line break is LF: every CR LF, lone CR and lone LF is one line
// break, as it was typed or pasted.
QString ToBoxLineBreaks(QString text);
// A GBK text for an edit box's plain-text document: FromGbk, then ToBoxLineBreaks.
QString PlainTextFromGbk(std::string_view gbk);
// A plain-text document's text (paragraph separators between its lines) as GBK with CR LF.
std::string GbkFromDocumentText(QString text);

} // namespace platform::detail
