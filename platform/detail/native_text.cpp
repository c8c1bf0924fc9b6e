// The text rules every backend applies alike.
#include "platform/detail/native_text.h"

#include "platform/gbk.h"

#include <algorithm>

namespace platform::detail {

// The text is scanned once for a NUL; only when one is found is it copied, so the usual case
// converts the caller's text as it stands.
std::string GbkWithoutNul(std::u16string_view text)
{
    if (text.find(u'\0') == std::u16string_view::npos)
        return Utf16ToGbk(text);
    std::u16string kept(text);
    // Every NUL goes, wherever it is: u"a\0b" converts as u"ab".
    std::erase(kept, u'\0');
    return Utf16ToGbk(kept);
}

std::u16string WithLineBreaks(std::u16string_view text, std::u16string_view lineBreak)
{
    std::u16string result;
    result.reserve(text.size());
    ForEachPieceWithLineBreaks(
        text, lineBreak, [&](std::u16string_view piece) { result.append(piece); });
    return result;
}

std::u16string MessageBoxCopyText(std::u16string_view title, std::u16string_view message,
    const std::u16string* buttons, std::size_t buttonCount, std::u16string_view lineBreak)
{
    // Each of the four rules is the same 27 dashes followed by `lineBreak`, so every section is
    // closed by its own line break.
    std::u16string rule(27, u'-');
    rule.append(lineBreak);
    std::u16string labels;
    for (std::size_t index = 0; index < buttonCount; ++index) {
        std::u16string label = buttons[index];
        std::erase(label, u'&');
        // A label left empty once its '&' marks are out (a lone "&") is skipped without a
        // separator, so "&Yes", "&", "&No" give "Yes   No".
        if (label.empty())
            continue;
        if (!labels.empty())
            labels += u"   ";
        labels += label;
    }
    std::u16string text = rule;
    text.append(title).append(lineBreak);
    text += rule;
    text.append(message).append(lineBreak);
    text += rule;
    text.append(labels).append(lineBreak);
    text += rule;
    return text;
}

} // namespace platform::detail
