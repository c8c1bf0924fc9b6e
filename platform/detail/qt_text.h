// Inside the platform layer only: GBK texts as toolkit strings and back.
#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace platform::detail {

// Toolkit text to and from GBK bytes; line breaks pass unchanged.
QString FromGbk(std::string_view gbk);
std::string ToGbk(const QString& text);

// A GBK text for an edit box's plain-text document, whose line break is LF: CR LF becomes LF.
QString PlainTextFromGbk(std::string_view gbk);
// A plain-text document's text (paragraph separators between its lines) as GBK with CR LF.
std::string GbkFromDocumentText(QString text);

} // namespace platform::detail
