// The cost of appending one history entry to the history box as the history grows, beside the
// cost of the same append preceded by reading the box's whole text, as a length taken from the
// text itself would need.
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "chat/controls.h"
#include "chat/text_helpers.h"
#include "chat/texts.h"
#include "chat/window_definition.h"
#include "platform/application.h"
#include "platform/edit_control.h"
#include "services/date_time.h"
#include "services/edit_and_focus.h"
#include "services/properties.h"
#include "services/to_text.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using app::EditBoxProperty;
using chat::编辑框1;

constexpr std::string_view kMessage
    = "\xcd\xed\xc9\xcf\xd2\xbb\xc6\xf0\xc8\xa5\xb3\xd4\xb7\xb9\xb0\xc9"
      "\xa3\xac\xc1\xf9\xb5\xe3\xbc\xfb\xa3\xbf"; // 晚上一起去吃饭吧，六点见？

// An entry as the send action writes it: sender, timestamp, blank line, message, line end; about
// 60 bytes.
const std::string& Entry()
{
    static const std::string entry = [] {
        const app::Text timestamp
            = services::ToText(services::DateTimeFromFields(2024, 3, 5, 14, 7, 9));
        const app::Text text = chat::ConcatTexts(
            { chat::kSenderPrefix, timestamp.View(), chat::kHeaderEnd, kMessage, chat::kLineEnd });
        return std::string(text.View());
    }();
    return entry;
}

// A history of whole entries, at least `bytes` long.
std::string History(std::size_t bytes)
{
    std::string history;
    history.reserve(bytes + Entry().size());
    while (history.size() < bytes)
        history += Entry();
    return history;
}

// The chat window, built once, with its history box switched to multi-line as the first send
// leaves it.
void EnsureChatWindow()
{
    static const bool built = [] {
        app::InitFrame(chat::ChatWindowDefinitions());
        app::LoadWindow(chat::kChatWindowNumber);
        services::WriteProperty(编辑框1, EditBoxProperty::multiLine, true);
        app::ProcessPendingEvents();
        return true;
    }();
    (void)built;
}

// The history box holding a history of the given size. After each measured append the new entry
// is taken away again, outside the measured time, so every append meets the same history.
class HistoryOfSize
{
public:
    explicit HistoryOfSize(std::size_t bytes)
    {
        EnsureChatWindow();
        services::WriteProperty(
            编辑框1, EditBoxProperty::content, std::string_view(History(bytes)));
        app::ProcessPendingEvents();
        m_native = app::FindControl(编辑框1)->native;
        m_length = platform::EditTextLength(m_native);
    }

    void TakeBackAppended(benchmark::State& state)
    {
        state.PauseTiming();
        platform::EditSetSelection(m_native, m_length, std::numeric_limits<std::size_t>::max());
        platform::EditReplaceSelection(m_native, "");
        app::ProcessPendingEvents();
        state.ResumeTiming();
    }

private:
    platform::WindowId m_native = platform::WindowId::none;
    std::size_t m_length = 0;
};

void SizeLabel(benchmark::State& state)
{
    const auto bytes = static_cast<std::size_t>(state.range(0));
    state.SetLabel(bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB history"
                                       : std::to_string(bytes >> 10) + " KB history");
}

// One append as the send action does it: the call alone. The events it leaves (repaint, scroll
// bar range) are handled outside the measured time.
void AppendEntry(benchmark::State& state)
{
    HistoryOfSize history(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        services::AppendText(编辑框1, { Entry() });
        history.TakeBackAppended(state);
    }
    SizeLabel(state);
}

// The same with the events it leaves handled, repainting included, as the user waits for them.
void AppendEntryAndRepaint(benchmark::State& state)
{
    HistoryOfSize history(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        services::AppendText(编辑框1, { Entry() });
        app::ProcessPendingEvents();
        history.TakeBackAppended(state);
    }
    SizeLabel(state);
}

// The append after reading the box's whole text, the way the length would be found if it were
// taken from the text.
void ReadWholeTextThenAppendEntry(benchmark::State& state)
{
    HistoryOfSize history(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const app::Text whole = services::ReadProperty(编辑框1, EditBoxProperty::content).AsText();
        benchmark::DoNotOptimize(whole.View().size());
        services::AppendText(编辑框1, { Entry() });
        history.TakeBackAppended(state);
    }
    SizeLabel(state);
}

constexpr std::int64_t kKilobyte = 1 << 10;
constexpr std::int64_t kMegabyte = 1 << 20;

// Each at the three sizes, so the table shows them side by side.
void HistorySizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("history_bytes")
        ->Arg(kKilobyte)
        ->Arg(kMegabyte)
        ->Arg(10 * kMegabyte)
        ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(AppendEntry)->Apply(HistorySizes);
BENCHMARK(AppendEntryAndRepaint)->Apply(HistorySizes);
BENCHMARK(ReadWholeTextThenAppendEntry)->Apply(HistorySizes);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::StartApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
