// Inside the platform layer only: the rules by which every backend turns the program's GBK texts
// into the UTF-16 of its window system and back, so that every backend keeps the same characters.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

// The GBK form of a window system's text. A NUL character, which no text of the program can hold,
// is left out; everything around it is kept.
std::string GbkWithoutNul(std::u16string_view text);

// Hands `append` the pieces of `text` with every CR LF, lone CR and lone LF as `lineBreak`, the one
// line break a multi-line box shows (typed or pasted, each of them is one line break).
template <typename Append>
void ForEachPieceWithLineBreaks(
    std::u16string_view text, std::u16string_view lineBreak, Append append)
{
    std::size_t pieceStart = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (unit != u'\r' && unit != u'\n')
            continue;
        // A break already in the box's own form passes as part of the piece.
        const std::size_t breakLength
            = unit == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
        if (text.substr(at, breakLength) == lineBreak) {
            at += breakLength - 1;
            continue;
        }
        append(text.substr(pieceStart, at - pieceStart));
        append(lineBreak);
        at += breakLength - 1;
        pieceStart = at + 1;
    }
    if (pieceStart == 0)
        append(text);
    else if (pieceStart < text.size())
        append(text.substr(pieceStart));
}

// The text in one piece; see ForEachPieceWithLineBreaks.
std::u16string WithLineBreaks(std::u16string_view text, std::u16string_view lineBreak);

// The text of a message box as Ctrl+C copies it, in the layout users of message boxes know:
// rules of dashes around the title, the message and the buttons' labels (their '&' marks taken
// out, three spaces apart), each line ended by `lineBreak`.
std::u16string MessageBoxCopyText(std::u16string_view title, std::u16string_view message,
    const std::u16string* buttons, std::size_t buttonCount, std::u16string_view lineBreak);

} // namespace platform::detail
