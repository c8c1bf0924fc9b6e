// Processor time of the event-pumping wait: a shake's series of 28 waits of 40 ms (1,120 ms) on
// the real frame with the chat window loaded, beside a wait that polls the queue and the clock
// without pause, and beside the Shake handler itself (moves and waits).
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "chat/controls.h"
#include "chat/handlers.h"
#include "chat/window_definition.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "services/delay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

constexpr int kWaits = 28;
constexpr std::int32_t kWaitMilliseconds = 40;
constexpr int kRuns = 5;

// The wait as a naive implementation writes it: pump, look at the clock, pump again, never sleep.
void BusyPollingWait(std::int32_t milliseconds)
{
    const auto duration = static_cast<std::uint32_t>(milliseconds);
    const std::uint32_t start = platform::TickCount();
    for (;;) {
        app::ProcessPendingEvents();
        app::ProcessPendingEvents();
        if (platform::TickCount() - start > duration)
            return;
        app::ProcessPendingEvents();
        app::ProcessPendingEvents();
    }
}

double ProcessorSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Figures
{
    double wallMilliseconds = 0;
    double processorMilliseconds = 0;

    double Share() const
    {
        return wallMilliseconds > 0 ? processorMilliseconds / wallMilliseconds : 0;
    }
};

template <typename Series> Figures Measure(Series series)
{
    const double processorStart = ProcessorSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    series();
    const std::chrono::duration<double, std::milli> wall
        = std::chrono::steady_clock::now() - wallStart;
    return Figures { wall.count(), (ProcessorSeconds() - processorStart) * 1000.0 };
}

// The run with the median processor share, so that one disturbed run does not decide the figure.
template <typename Series> Figures Median(Series series)
{
    std::array<Figures, kRuns> runs;
    for (Figures& run : runs)
        run = Measure(series);
    std::sort(runs.begin(), runs.end(),
        [](const Figures& a, const Figures& b) { return a.Share() < b.Share(); });
    return runs[kRuns / 2];
}

void PrintRow(const char* name, const Figures& figures)
{
    std::printf("%-34s %10.1f %14.1f %8.1f %%\n", name, figures.wallMilliseconds,
        figures.processorMilliseconds, figures.Share() * 100.0);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::StartApplication(argc, argv);
    app::InitFrame(chat::ChatWindowDefinitions());
    app::LoadWindow(chat::kChatWindowNumber);
    app::ProcessPendingEvents();
    // The first shake switches the history box to multi-line; do that before measuring.
    chat::OnShakeClicked();

    const Figures ours = Median([] {
        for (int wait = 0; wait < kWaits; ++wait)
            services::WaitProcessingEvents(kWaitMilliseconds);
    });
    const Figures polling = Median([] {
        for (int wait = 0; wait < kWaits; ++wait)
            BusyPollingWait(kWaitMilliseconds);
    });
    const Figures shake = Median([] { chat::OnShakeClicked(); });

    std::printf("wait_bench: %d waits of %d ms (%d ms asked), offscreen, chat window loaded; "
                "median of %d runs\n",
        kWaits, kWaitMilliseconds, kWaits * kWaitMilliseconds, kRuns);
    std::printf("%-34s %10s %14s %10s\n", "series", "wall ms", "processor ms", "share");
    PrintRow("WaitProcessingEvents", ours);
    PrintRow("busy polling (pump + tick check)", polling);
    PrintRow("Shake handler (moves + waits)", shake);
    // A busy loop can take no more of a processor than the scheduler gives it: on a loaded machine
    // its share stays below 100 %.
    double load[1] {};
    if (getloadavg(load, 1) == 1)
        std::printf("load average during the run: %.2f on %ld processors\n", load[0],
            sysconf(_SC_NPROCESSORS_ONLN));
    std::fflush(stdout);
    // Straight out: the frame's end processing is not what is measured here.
    std::_Exit(0);
}
