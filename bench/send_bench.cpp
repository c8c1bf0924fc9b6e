// A send's cost with an empty history and with 10 MiB of history, on the backend this program is
// built with, beside the same append made straight to the system's own multi-line control: a
// send must cost the same at any length of history. Figures, never asserted; a plain table.
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "chat/controls.h"
#include "chat/handlers.h"
#include "chat/window_definition.h"
#include "native_append.h"
#include "platform/application.h"
#include "services/properties.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#ifdef _WIN32
#    include <windows.h>
#else
#    include <time.h>
#endif

#ifndef HEHE_SEND_BENCH_BACKEND
#    define HEHE_SEND_BENCH_BACKEND "?"
#endif

namespace {

using app::EditBoxProperty;

constexpr int kRuns = 15;
// The processor time is taken over more sends: the system counts it in coarse steps.
constexpr int kProcessorRuns = 100;
constexpr std::size_t kMebibyte = std::size_t { 1 } << 20;

// "晚上一起去吃饭吧，六点见？" and an entry of the history as a send writes it, about 60 bytes.
constexpr std::string_view kMessage = "\xcd\xed\xc9\xcf\xd2\xbb\xc6\xf0\xc8\xa5\xb3\xd4\xb7\xb9"
                                      "\xb0\xc9\xa3\xac\xc1\xf9\xb5\xe3\xbc\xfb\xa3\xbf";
const std::string kEntry = "\xba\xcc\xba\xcc\xa3\xba" // 禾禾：
                           "2024\xc4\xea" "3\xd4\xc2" "5\xc8\xd5" "14\xca\xb1" "7\xb7\xd6"
                           "9\xc3\xeb\r\n\r\n"
    + std::string(kMessage) + "\r\n";

std::string History(std::size_t bytes)
{
    std::string history;
    history.reserve(bytes + kEntry.size());
    while (history.size() < bytes)
        history += kEntry;
    return history;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The processor time the process has used, in milliseconds.
double ProcessorMilliseconds()
{
#ifdef _WIN32
    FILETIME creation, exit, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &creation, &exit, &kernel, &user);
    const auto value = [](const FILETIME& time) {
        return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32)
                   | time.dwLowDateTime)
            / 1e4;
    };
    return value(kernel) + value(user);
#else
    timespec time {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
#endif
}

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct SendCost
{
    double wall = 0;      // median of kRuns, milliseconds
    double processor = 0; // mean of kProcessorRuns, milliseconds
};

// A send of the message into a history of `history`: its wall time, the median of kRuns sends,
// and its processor time, repaint included, the mean of kProcessorRuns more.
SendCost SendMilliseconds(const std::string& history)
{
    services::WriteProperty(chat::编辑框1, EditBoxProperty::multiLine, true);
    services::WriteProperty(chat::编辑框1, EditBoxProperty::content, std::string_view(history));
    app::ProcessPendingEvents();
    std::vector<double> times;
    // The first send of each size is not counted: it lays out what the earlier ones did not need.
    for (int run = -1; run < kRuns; ++run) {
        services::WriteProperty(chat::编辑框2, EditBoxProperty::content, kMessage);
        app::ProcessPendingEvents();
        const auto start = std::chrono::steady_clock::now();
        chat::OnSendClicked();
        app::ProcessPendingEvents();
        if (run >= 0)
            times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
    }
    double processor = 0;
    for (int run = 0; run < kProcessorRuns; ++run) {
        services::WriteProperty(chat::编辑框2, EditBoxProperty::content, kMessage);
        app::ProcessPendingEvents();
        const double start = ProcessorMilliseconds();
        chat::OnSendClicked();
        app::ProcessPendingEvents();
        processor += ProcessorMilliseconds() - start;
    }
    return { Median(times), processor / kProcessorRuns };
}

double Ratio(double value, double baseline)
{
    return baseline > 0 ? value / baseline : 0;
}

} // namespace

int main(int argc, char** argv)
{
#ifndef _WIN32
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
    platform::StartApplication(argc, argv);
    app::InitFrame(chat::ChatWindowDefinitions());
    app::LoadWindow(chat::kChatWindowNumber);
    app::ProcessPendingEvents();

    const std::string empty;
    const std::string large = History(10 * kMebibyte);
    const SendCost costEmpty = SendMilliseconds(empty);
    const SendCost costLarge = SendMilliseconds(large);
    const double sendEmpty = costEmpty.wall;
    const double sendLarge = costLarge.wall;
    std::printf("a send, %s backend: milliseconds, median of %d (processor time: mean of %d)\n",
        HEHE_SEND_BENCH_BACKEND, kRuns, kProcessorRuns);
    std::printf("%-34s %10s %10s %8s\n", "", "empty", "10 MiB", "ratio");
    std::printf("%-34s %10.3f %10.3f %7.2fx\n", "send (the program)", sendEmpty, sendLarge,
        Ratio(sendLarge, sendEmpty));
    std::printf("%-34s %10.3f %10.3f %7.2fx\n", "send, processor time", costEmpty.processor,
        costLarge.processor, Ratio(costLarge.processor, costEmpty.processor));
    if (const char* name = bench::NativeControlName()) {
        const double nativeEmpty = bench::NativeAppendMilliseconds(empty, kEntry, kRuns);
        const double nativeLarge = bench::NativeAppendMilliseconds(large, kEntry, kRuns);
        std::printf("%-34s %10.3f %10.3f %7.2fx\n",
            (std::string("the append alone, ") + name).c_str(), nativeEmpty, nativeLarge,
            Ratio(nativeLarge, nativeEmpty));
        std::printf("%-34s %10.2fx %9.2fx\n", "send / append alone", Ratio(sendEmpty, nativeEmpty),
            Ratio(sendLarge, nativeLarge));
    }
    return 0;
}
