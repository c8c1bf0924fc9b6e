// The chat window's definition: its eight units with every setting, and the five bindings of its
// events to the handlers.
#pragma once

#include "app/definition.h"

#include <span>

namespace chat {

// The program's window definitions: exactly one, the chat window (number 0x52010001), its units
// in definition order (the window, then 标签1, 按钮3, 按钮2, 编辑框2, 按钮1, 分组框1, 编辑框1).
// Constant data with static storage; the span stays valid for the whole run.
std::span<const app::WindowDefinition> ChatWindowDefinitions();

} // namespace chat
