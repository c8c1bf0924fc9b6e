// The chat window and the two edit boxes AppendText is tried on, on every backend: the history
// box as the chat actions leave it (multi-line) and the input box (single-line).
#pragma once

#include "app/definition.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "chat/controls.h"
#include "chat/window_definition.h"
#include "services/properties.h"

#include <ostream>
#include <string>

namespace support {

inline void LoadChatWindow()
{
    app::InitFrame(chat::ChatWindowDefinitions());
    app::LoadWindow(chat::kChatWindowNumber);
}

// An edit box's text, as the program reads it.
inline std::string Content(app::ControlRef editBox)
{
    return std::string(
        services::ReadProperty(editBox, app::EditBoxProperty::content).AsText().View());
}

struct BoxCase
{
    const char* name;
    app::ControlRef box;
    bool multiLine;
    const char* earlier; // UTF-8 text the box holds before an append
    const char* first;   // UTF-8 texts to append
    const char* second;
};

inline const BoxCase kBoxCases[] = {
    { "HistoryBox", chat::编辑框1, true, "我 说：\r\n早上好\r\n你 说：\r\n早\r\n",
        "我 说：\r\n吃了吗\r\n", "你 说：\r\n还没\r\n" },
    { "InputBox", chat::编辑框2, false, "早上好，今天天气不错", "吃了吗", "还没" },
};

inline void PrintTo(const BoxCase& boxCase, std::ostream* out)
{
    *out << boxCase.name;
}

} // namespace support
