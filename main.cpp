// The program's entry point: hands the chat window's start routine to the frame.
#include "app/frame.h"
#include "chat/start_program.h"

int main(int argc, char** argv)
{
    app::RunProcess(argc, argv, &chat::StartProgram);
}
