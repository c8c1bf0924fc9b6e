// The plain window's construction, shared by the plain start-up program and the memory benchmark.
#include "plain_window.h"

#include <limits>

#include <QGuiApplication>
#include <QScreen>

namespace bench {

void BuildPlainWindow(PlainWindow& plain, HistoryBox history)
{
    QWidget& window = plain.window;
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("禾禾聊天窗口"));
    window.setFixedSize(kOuterSize.shrunkBy(kFrameMargins));

    // Created from the bottom of the stacking order up, so that what lies on top is created last,
    // as the chat window stacks them.
    if (history == HistoryBox::singleLine) {
        plain.singleLineHistory = new QLineEdit(&window);
        plain.singleLineHistory->setGeometry(8, 8, 352, 216);
    } else {
        plain.multiLineHistory = new QPlainTextEdit(&window);
        plain.multiLineHistory->setGeometry(8, 8, 352, 216);
        plain.multiLineHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        plain.multiLineHistory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        plain.multiLineHistory->document()->setUndoRedoEnabled(false);
    }
    plain.hintFrame = new QGroupBox(&window);
    plain.hintFrame->setGeometry(10, 222, 352, 34);
    auto* shake = new QPushButton(QStringLiteral("抖一抖"), plain.hintFrame);
    shake->setGeometry(211, 6, 48, 28);
    plain.input = new QLineEdit(&window);
    plain.input->setGeometry(8, 264, 352, 48);
    // A line edit stops at 32,767 characters by default; the chat window's input box takes a
    // pasted megabyte and more.
    plain.input->setMaxLength(std::numeric_limits<int>::max());
    plain.send = new QPushButton(QStringLiteral("发送"), &window);
    plain.send->setGeometry(288, 227, 48, 28);
    auto* clear = new QPushButton(QStringLiteral("清空聊天记录"), &window);
    clear->setGeometry(11, 228, 88, 28);
    auto* hint = new QLabel(QStringLiteral("回车键也可发送信息"), plain.hintFrame);
    hint->setGeometry(97, 9, 109, 24);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // A top-level move places the outer frame.
        window.move(area.left() + (area.width() - kOuterSize.width()) / 2,
            area.top() + (area.height() - kOuterSize.height()) / 2);
    }
}

QString SkinStyleSheet()
{
    return QStringLiteral(
        "QPushButton { border: 1px solid rgb(123,158,189); border-radius: 3px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(244,249,255),"
        " stop:1 rgb(214,228,242)); padding: 2px 4px; color: black; }"
        "QPushButton:hover { background: rgb(255,231,162); }"
        "QPushButton:pressed { background: rgb(186,208,232); }"
        "QPushButton:focus { border: 1px solid rgb(51,102,170); }"
        "QPushButton:disabled { color: gray; }"
        "QGroupBox { border: 1px solid rgb(123,158,189); border-radius: 3px; margin-top: 0px; }"
        "QLineEdit, QPlainTextEdit { border: 1px solid rgb(123,158,189); background: white;"
        " color: black; }"
        "QLineEdit:focus, QPlainTextEdit:focus { border: 1px solid rgb(51,102,170); }");
}

} // namespace bench
