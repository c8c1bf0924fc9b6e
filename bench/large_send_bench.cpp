// Sending a large message as the first action: the time from the send until the history holds it
// and the window has handled what that left, the processor time, and the process's peak memory;
// then the processor time an idle window spends in two seconds while the input box holds the
// same text. Each case runs in a process of its own, so each peak is its own.
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "chat/controls.h"
#include "chat/handlers.h"
#include "chat/window_definition.h"
#include "platform/application.h"
#include "services/delay.h"
#include "services/properties.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

using app::EditBoxProperty;

struct Case
{
    const char* name;
    std::size_t bytes;
    const char* unit; // repeated up to `bytes`
};

const Case kCases[] = {
    { "64 KiB without a break", 64 << 10, "y" },
    { "256 KiB without a break", 256 << 10, "y" },
    { "1 MiB without a break", 1 << 20, "y" },
    { "10 MiB without a break", 10 << 20, "y" },
    { "10 MiB of words", 10 << 20, "word " },
    { "10 MiB of 80-character lines", 10 << 20,
        "0123456789012345678901234567890123456789012345678901234567890123456789012345678\r\n" },
};

long PeakResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

double ProcessorSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

int RunCase(const Case& sendCase, int argc, char** argv)
{
    platform::StartApplication(argc, argv);
    app::InitFrame(chat::ChatWindowDefinitions());
    app::LoadWindow(chat::kChatWindowNumber);
    std::string message;
    while (message.size() < sendCase.bytes)
        message += sendCase.unit;
    message.resize(sendCase.bytes);
    services::WriteProperty(chat::编辑框2, EditBoxProperty::content, std::string_view(message));
    app::ProcessPendingEvents();

    const double idleStart = ProcessorSeconds();
    services::WaitProcessingEvents(2000);
    const double idle = ProcessorSeconds() - idleStart;

    const auto start = std::chrono::steady_clock::now();
    const double processorStart = ProcessorSeconds();
    chat::OnSendClicked();
    app::ProcessPendingEvents();
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-30s  send %7.2f s  processor %7.2f s  peak %6ld MB  idle holding %5.2f s/2 s\n",
        sendCase.name, seconds, ProcessorSeconds() - processorStart, PeakResidentKilobytes() / 1024,
        idle);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        const auto index = static_cast<std::size_t>(std::atoi(argv[1]));
        if (index < std::size(kCases))
            return RunCase(kCases[index], argc, argv);
        return 2;
    }
    for (std::size_t index = 0; index < std::size(kCases); ++index) {
        const std::string command = std::string(argv[0]) + " " + std::to_string(index);
        if (std::system(command.c_str()) != 0)
            std::printf("%-30s  failed\n", kCases[index].name);
    }
    return 0;
}
