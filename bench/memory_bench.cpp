// Resident memory as the history grows and after it is cleared, and the peaks of large texts,
// side by side: the chat window driven through its own handlers, and a plain window (the same
// seven controls) whose widgets receive the same texts the cheapest way Qt allows. Each scenario
// runs in a process of its own, forked before any toolkit object exists, so no figure inherits
// another's heap. Figures, never asserted; the offscreen platform.
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "chat/controls.h"
#include "chat/handlers.h"
#include "chat/window_definition.h"
#include "plain_window.h"
#include "platform/application.h"
#include "platform/gbk.h"
#include "services/properties.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextCursor>

namespace {

// Number of 100-byte sends in each history scenario; a figure is also reported after the 1000th of
// them.
constexpr int kSends = 10000;
constexpr int kFirstCheckpoint = 1000;
// Ten sends of the roughly 1 MiB message leave about 10 MiB in the history, which the "clear at 10
// MiB" row in main refers to.
constexpr int kLargeSends = 10;
constexpr qsizetype kMebibyte = 1 << 20;
// 8 << 30 bytes, the address space each forked child may use; main prints it as 8 GB by shifting
// it back by 30.
constexpr rlim_t kAddressSpaceLimit = rlim_t { 8 } << 30;

// A 100-byte message in GBK: three times "晚上一起去吃饭吧，六点见？" (26 bytes each) and 22 ASCII
// bytes.
const QString& ShortMessage()
{
    // Built once on first call, so every caller gets a reference to the same string.
    static const QString message
        = QStringLiteral("晚上一起去吃饭吧，六点见？晚上一起去吃饭吧，六点见？"
                         "晚上一起去吃饭吧，六点见？ see you at six, ok?! ");
    return message;
}

// About 1 MiB of GBK text on one line: Chinese sentences and English words with spaces.
const QString& LargeMessage()
{
    // The lambda runs once; later calls return the finished text.
    static const QString message = [] {
        const QString piece = QStringLiteral("晚上一起去吃饭吧，六点见？ see you at six ");
        // 26 GBK bytes of Chinese text, 17 of ASCII.
        constexpr qsizetype kPieceBytes = 43;
        QString text;
        // 1048576 / 43 is 24385 in integer division, but the loop below runs 24386 times (bytes 0,
        // 43, … up to 1048545), so one piece more is reserved and the text never reallocates while
        // it grows.
        text.reserve(kMebibyte / kPieceBytes * piece.size() + piece.size());
        for (qsizetype bytes = 0; bytes < kMebibyte; bytes += kPieceBytes)
            text += piece;
        return text;
    }();
    return message;
}

std::string Gbk(const QString& text)
{
    // Passes the QString's UTF-16 units, counted in units and not bytes, to the platform's
    // converter, which returns GBK bytes as the chat window's properties take them.
    return platform::Utf16ToGbk(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

// A timestamp of the length the send action writes.
const QString kTimestamp = QStringLiteral("2026年12月12日18时30分5秒");

// Reads the second field of /proc/self/statm, the resident pages, and multiplies by the page size,
// in units of 10^6 bytes: 25000 pages of 4096 bytes give 102.4. Returns 0 when the file cannot be
// opened or read.
double ResidentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* file = std::fopen("/proc/self/statm", "r")) {
        // A partial read may have set `resident`, so a failed read is turned into 0 rather than a
        // half-parsed figure.
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(file);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The VmHWM line is the process's highest resident size since it started, in kB; 100000 kB gives
// 102.4 (10^6 bytes). Without that line the result is 0. The peak includes start-up, so a later
// peak can only be equal or higher.
double PeakResidentMegabytes()
{
    double peak = 0;
    if (FILE* file = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, file)) {
            long kilobytes = 0;
            if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1)
                peak = static_cast<double>(kilobytes) * 1024 / 1e6;
        }
        std::fclose(file);
    }
    return peak;
}

double ProcessorMilliseconds()
{
    timespec now {};
    // CLOCK_PROCESS_CPUTIME_ID counts processor time of all the process's threads, not wall time.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void Report(const char* key, double value)
{
    // One "key value" pair per line, the format RunForked reads back with "%63s %lf": keys must
    // hold no spaces and stay under 64 characters.
    std::printf("%s %.3f\n", key, value);
}

// Pastes `text` into the focused widget of the (one) top-level window with Ctrl+V, as the user
// does: through the application's event delivery, pre-translation included.
void Paste(const QString& text)
{
    // The clipboard is filled first so that the Ctrl+V below pastes exactly this text.
    QGuiApplication::clipboard()->setText(text);
    QWidget* target = QApplication::focusWidget();
    // With no application-wide focus widget, as can happen on the offscreen platform, falls back
    // to the focus widget of a visible top-level window.
    for (QWidget* topLevel : QApplication::topLevelWidgets())
        if (!target && topLevel->isVisible())
            target = topLevel->focusWidget();
    // Without a target nothing is pasted and no error is given; the figures then show no paste.
    if (!target)
        return;
    // sendEvent delivers synchronously, so the paste has happened when this returns; only what it
    // posts is left for the caller's event processing.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(target, &release);
}

// -- the chat window ---------------------------------------------------------------------------

void StartChatWindow(int& argc, char** argv)
{
    // The application must be started before the frame is set up and the window loaded; the
    // pending events are handled so "start" measures a settled window.
    platform::StartApplication(argc, argv);
    app::InitFrame(chat::ChatWindowDefinitions());
    app::LoadWindow(chat::kChatWindowNumber);
    app::ProcessPendingEvents();
}

void ChatHistory(int& argc, char** argv)
{
    StartChatWindow(argc, argv);
    const std::string message = Gbk(ShortMessage());
    Report("start", ResidentMegabytes());
    for (int send = 1; send <= kSends; ++send) {
        // The input box is written before every send, so each send carries the same 100 GBK bytes.
        services::WriteProperty(chat::编辑框2, app::EditBoxProperty::content, message);
        chat::OnSendClicked();
        app::ProcessPendingEvents();
        if (send == kFirstCheckpoint)
            Report("sends1000", ResidentMegabytes());
    }
    Report("sends10000", ResidentMegabytes());
    chat::OnClearClicked();
    app::ProcessPendingEvents();
    Report("cleared", ResidentMegabytes());
}

void ChatLarge(int& argc, char** argv)
{
    StartChatWindow(argc, argv);
    Report("start", ResidentMegabytes());
    // The first paste stands alone so "pastePeak" covers one paste and nothing sent; from the
    // second send on the loop pastes again before each send.
    Paste(LargeMessage());
    app::ProcessPendingEvents();
    Report("pastePeak", PeakResidentMegabytes());
    for (int send = 1; send <= kLargeSends; ++send) {
        if (send > 1) {
            Paste(LargeMessage());
            app::ProcessPendingEvents();
        }
        chat::OnSendClicked();
        app::ProcessPendingEvents();
    }
    Report("sendsPeak", PeakResidentMegabytes());
    Report("sendsResident", ResidentMegabytes());
    // Processor time of the clear together with the events it leaves, in milliseconds.
    const double before = ProcessorMilliseconds();
    chat::OnClearClicked();
    app::ProcessPendingEvents();
    Report("clearProcessor", ProcessorMilliseconds() - before);
    Report("cleared", ResidentMegabytes());
}

// A paste of `megabytes` MB of ASCII words into the input box, left unsent: the peak while
// pasting and what stays, above the resident memory before it. The text is put on the clipboard
// first, so the clipboard's own copy counts in neither.
const QString& PasteText(int megabytes)
{
    // The text is kept across calls: a second call with the same size appends nothing. For 1 MB,
    // 166667 appends of the six-character word give 1000002 characters, truncated to 1000000.
    static QString text;
    const QString word = QStringLiteral("paste ");
    const qsizetype size = qsizetype { megabytes } * 1000 * 1000;
    text.reserve(size);
    while (text.size() < size)
        text += word;
    text.truncate(size);
    return text;
}

void MeasurePaste(int megabytes, const std::function<void()>& processEvents)
{
    // The text is built and put on the clipboard before the baseline, so both copies are inside
    // `before` and only the paste itself counts above it.
    QGuiApplication::clipboard()->setText(PasteText(megabytes));
    processEvents();
    const double before = ResidentMegabytes();
    Report("pasteBefore", before);
    Paste(PasteText(megabytes));
    processEvents();
    Report("pastePeakAbove", PeakResidentMegabytes() - before);
    Report("pasteKeptAbove", ResidentMegabytes() - before);
}

// Read by ChatPaste and PlainPaste, whose signature carries no size; main sets it before each fork
// and the child inherits the value.
int g_pasteMegabytes = 1;

void ChatPaste(int& argc, char** argv)
{
    StartChatWindow(argc, argv);
    MeasurePaste(g_pasteMegabytes, [] { app::ProcessPendingEvents(); });
}

// -- the plain window --------------------------------------------------------------------------

struct PlainSession
{
    PlainSession(int& argc, char** argv)
        : application(argc, argv)
    {
        // The history is built as the multi-line kind, whose document Send appends to.
        bench::BuildPlainWindow(plain, bench::HistoryBox::multiLine);
        plain.window.show();
        // Gives the input box focus so that Paste finds it as the focus widget.
        plain.input->setFocus();
        QApplication::processEvents();
    }

    // The send as a plain program writes it: one entry appended at the end of the document, the
    // input box emptied without an undo step.
    void Send()
    {
        // Name, timestamp, a blank line, the input's text and a closing newline, the same shape
        // for every send.
        const QString entry = QStringLiteral("禾禾：") + kTimestamp + QStringLiteral("\n\n")
            + plain.input->text() + QStringLiteral("\n");
        // A fresh cursor moved to the end appends without disturbing the view's own cursor or
        // selection.
        QTextCursor cursor(plain.multiLineHistory->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(entry);
        plain.input->setText(QString());
        plain.multiLineHistory->ensureCursorVisible();
    }

    // Declared before `plain`, so it is constructed first: the widgets need the application to
    // exist, and moving this below would break that.
    QApplication application;
    bench::PlainWindow plain;
};

void PlainHistory(int& argc, char** argv)
{
    // Mirrors ChatHistory step for step with the same keys, so main can set each figure beside the
    // chat window's.
    PlainSession session(argc, argv);
    Report("start", ResidentMegabytes());
    for (int send = 1; send <= kSends; ++send) {
        session.plain.input->setText(ShortMessage());
        session.Send();
        QApplication::processEvents();
        if (send == kFirstCheckpoint)
            Report("sends1000", ResidentMegabytes());
    }
    Report("sends10000", ResidentMegabytes());
    session.plain.multiLineHistory->clear();
    QApplication::processEvents();
    Report("cleared", ResidentMegabytes());
}

void PlainPaste(int& argc, char** argv)
{
    PlainSession session(argc, argv);
    MeasurePaste(g_pasteMegabytes, [] { QApplication::processEvents(); });
}

void PlainLarge(int& argc, char** argv)
{
    // Mirrors ChatLarge with the plain window's own send and clear.
    PlainSession session(argc, argv);
    Report("start", ResidentMegabytes());
    Paste(LargeMessage());
    QApplication::processEvents();
    Report("pastePeak", PeakResidentMegabytes());
    for (int send = 1; send <= kLargeSends; ++send) {
        if (send > 1) {
            Paste(LargeMessage());
            QApplication::processEvents();
        }
        session.Send();
        QApplication::processEvents();
    }
    Report("sendsPeak", PeakResidentMegabytes());
    Report("sendsResident", ResidentMegabytes());
    const double before = ProcessorMilliseconds();
    session.plain.multiLineHistory->clear();
    QApplication::processEvents();
    Report("clearProcessor", ProcessorMilliseconds() - before);
    Report("cleared", ResidentMegabytes());
}

void PlainPaste(int& argc, char** argv);

using Figures = std::map<std::string, double>;

// Runs the scenario in a child process and collects the figures it prints.
Figures RunForked(void (*scenario)(int&, char**), int argc, char** argv)
{
    // If the pipe cannot be made the scenario does not run and its figures are empty; main then
    // shows 0 for them.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    // Flushes first so output still buffered in the parent is not copied into the child and
    // printed twice.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // A scenario that needs more than this ends (out of memory) and leaves its figures out,
        // rather than pressing on the machine.
        const rlimit addressSpace { kAddressSpaceLimit, kAddressSpaceLimit };
        // Past this limit allocations fail and the child ends.
        setrlimit(RLIMIT_AS, &addressSpace);
        // The child's standard output goes into the pipe, so each Report line reaches the parent.
        dup2(pipeEnds[1], STDOUT_FILENO);
        scenario(argc, argv);
        std::fflush(stdout);
        // _exit does not flush stdio, hence the flush above; it also skips the exit handlers the
        // child inherited from the parent.
        _exit(0);
    }
    // The parent closes its write end so that reading ends at end of file once the child has
    // exited.
    close(pipeEnds[1]);
    Figures figures;
    if (FILE* output = fdopen(pipeEnds[0], "r")) {
        char key[64];
        double value = 0;
        // Reads pairs until the first that does not parse; a later value for a key replaces an
        // earlier one.
        while (std::fscanf(output, "%63s %lf", key, &value) == 2)
            figures[key] = value;
        std::fclose(output);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return figures;
}

double Ratio(double value, double baseline)
{
    // A missing figure reads as 0 and gives a ratio of 0 instead of a division by zero; 150
    // against 100 gives 1.50.
    return baseline > 0 ? value / baseline : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps any platform already set in the environment; it is set before the
    // forks so every child inherits it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const Figures chatHistory = RunForked(&ChatHistory, argc, argv);
    const Figures plainHistory = RunForked(&PlainHistory, argc, argv);
    const Figures chatLarge = RunForked(&ChatLarge, argc, argv);
    const Figures plainLarge = RunForked(&PlainLarge, argc, argv);
    auto at = [](const Figures& figures, const char* key) {
        const auto found = figures.find(key);
        // A key the child never printed reads as 0.
        return found == figures.end() ? 0.0 : found->second;
    };

    std::printf("history: %d sends of a 100-byte message; resident memory in MB\n", kSends);
    std::printf("%-28s %10s %10s %8s\n", "", "program", "plain Qt", "ratio");
    for (const char* key : { "start", "sends1000", "sends10000", "cleared" }) {
        const double ours = at(chatHistory, key);
        const double plain = at(plainHistory, key);
        std::printf("%-28s %10.1f %10.1f %7.2fx\n", key, ours, plain, Ratio(ours, plain));
    }
    const double ourGrowth = at(chatHistory, "sends10000") - at(chatHistory, "start");
    const double plainGrowth = at(plainHistory, "sends10000") - at(plainHistory, "start");
    std::printf("%-28s %10.1f %10.1f %7.2fx\n", "growth over 10000 sends", ourGrowth, plainGrowth,
        Ratio(ourGrowth, plainGrowth));
    // Growth left after the clear as a share of the start: a start of 50 MB and 60 MB after
    // clearing give 20%.
    std::printf("%-28s %9.0f%% %9.0f%%\n", "after clear, above start",
        100
            * Ratio(
                at(chatHistory, "cleared") - at(chatHistory, "start"), at(chatHistory, "start")),
        100
            * Ratio(at(plainHistory, "cleared") - at(plainHistory, "start"),
                at(plainHistory, "start")));

    std::printf(
        "\nlarge texts: a 1 MiB paste into the input box, then %d sends of 1 MiB\n", kLargeSends);
    std::printf("%-28s %10s %10s %8s\n", "", "program", "plain Qt", "ratio");
    for (const char* key : { "start", "pastePeak", "sendsPeak", "sendsResident", "cleared" }) {
        const double ours = at(chatLarge, key);
        const double plain = at(plainLarge, key);
        std::printf("%-28s %10.1f %10.1f %7.2fx  MB\n", key, ours, plain, Ratio(ours, plain));
    }
    std::printf("%-28s %10.1f %10.1f %7.2fx  ms\n", "clear at 10 MiB, processor",
        at(chatLarge, "clearProcessor"), at(plainLarge, "clearProcessor"),
        Ratio(at(chatLarge, "clearProcessor"), at(plainLarge, "clearProcessor")));

    std::printf("\npastes into the input box, unsent: MB above the memory before the paste (\"-\": "
                "ended out of memory within %llu GB of address space)\n",
        static_cast<unsigned long long>(kAddressSpaceLimit >> 30));
    std::printf("%-28s %10s %10s %8s\n", "", "program", "plain Qt", "ratio");
    for (const int megabytes : { 1, 10, 100 }) {
        // Each size runs in a fresh pair of processes; the global is set before forking so both
        // children see it.
        g_pasteMegabytes = megabytes;
        const Figures chatPaste = RunForked(&ChatPaste, argc, argv);
        const Figures plainPaste = RunForked(&PlainPaste, argc, argv);
        for (const char* key : { "pastePeakAbove", "pasteKeptAbove" }) {
            const auto figure = [&](const Figures& figures) {
                // The buffer is copied into the returned string before the next call overwrites
                // it.
                static char text[32];
                // Tells a figure the child never printed, shown as "-", apart from a real 0.
                if (figures.count(key))
                    std::snprintf(text, sizeof text, "%.1f", at(figures, key));
                else
                    std::snprintf(text, sizeof text, "-");
                return std::string(text);
            };
            const std::string label = std::to_string(megabytes) + " MB, " + key;
            std::printf("%-28s %10s %10s %7.2fx\n", label.c_str(), figure(chatPaste).c_str(),
                figure(plainPaste).c_str(), Ratio(at(chatPaste, key), at(plainPaste, key)));
        }
    }
    return 0;
}
