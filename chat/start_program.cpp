// StartProgram: from the window definition to the running event loop.
#include "chat/start_program.h"

#include "app/end_processing.h"
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "chat/controls.h"
#include "chat/window_definition.h"

namespace chat {
namespace {

// The frame gives the program a place for its own set-up and tear-down; the chat window keeps
// no state outside its controls, so it needs neither.
void InitializeProgram() { }
void FinishProgram() { }

} // namespace

std::int32_t StartProgram()
{
    app::InitFrame(ChatWindowDefinitions());
    InitializeProgram();
    app::RegisterEndRoutine(&FinishProgram);
    app::LoadWindow(kChatWindowNumber);
    app::RunEventLoop();
    return 0;
}

} // namespace chat
