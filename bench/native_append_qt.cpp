// The append straight to the toolkit's plain-text box, as a plain Qt program writes it.
#include "native_append.h"

#include "platform/gbk.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace bench {

namespace {

QString FromGbk(std::string_view gbk)
{
    // Converts the GBK bytes to UTF-16 with the platform's converter.
    const std::u16string text = platform::GbkToUtf16(gbk);
    QString result = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    // Each CR LF becomes a single line break in the document instead of leaving a CR in the text.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

} // namespace

const char* NativeControlName()
{
    return "QPlainTextEdit";
}

double NativeAppendMilliseconds(std::string_view history, std::string_view entry, int runs)
{
    QPlainTextEdit box;
    // The same size as the history box in the Win32 build.
    box.resize(455, 240);
    box.setReadOnly(true);
    box.show();
    // The history is loaded and its events handled before timing, so only the appends are
    // measured.
    box.setPlainText(FromGbk(history));
    QApplication::processEvents();
    const QString text = FromGbk(entry);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // Each run appends again, so the document grows by one entry per run.
        QTextCursor cursor(box.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        box.ensureCursorVisible();
        QApplication::processEvents();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    // Median of the sorted times: 5 runs give index 2, and an even count takes the upper middle.
    // `runs` must be at least 1, since with none `times` is empty.
    return times[times.size() / 2];
}

} // namespace bench
