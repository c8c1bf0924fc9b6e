// The Windows program's entry point: hands the chat window's start routine to the frame, as
// main.cpp does elsewhere. A windowed program starts at wWinMain; the program reads no command
// line, so none of its arguments is used, and the declaration needs no system header.
#include "app/frame.h"
#include "chat/start_program.h"

struct HINSTANCE__;

extern "C" int __stdcall wWinMain(HINSTANCE__*, HINSTANCE__*, wchar_t*, int)
{
    char programName[] = "hehe-chat";
    char* arguments[] = { programName, nullptr };
    app::RunProcess(1, arguments, &chat::StartProgram);
}
