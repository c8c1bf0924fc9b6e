// The baseline the benchmarks compare the program with: the chat window's seven controls built
// the way a plain Qt Widgets program builds them, at the same places, with nothing else.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace bench {

// The window's outer size, and the frame openbox gives a fixed-size window (left, top, right,
// bottom), from which a plain program sizes the client area.
inline constexpr QSize kOuterSize(375, 345);
inline constexpr QMargins kFrameMargins(1, 20, 1, 1);

// Which widget plays the history box: a single-line box, as the chat window starts with, or the
// multi-line box it becomes after the first send.
enum class HistoryBox { singleLine, multiLine };

struct PlainWindow
{
    QWidget window;
    QLineEdit* singleLineHistory = nullptr;
    QPlainTextEdit* multiLineHistory = nullptr;
    QLineEdit* input = nullptr;
    QGroupBox* hintFrame = nullptr;
    QPushButton* send = nullptr;
};

// Builds the window centred on the primary screen, hidden; show() and focus are the caller's.
void BuildPlainWindow(PlainWindow& plain, HistoryBox history);

// The style sheet of the chat window's default skin (the blue scheme), for measuring what an
// application-wide style sheet costs a plain program.
QString SkinStyleSheet();

} // namespace bench
