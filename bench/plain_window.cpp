// A plain Qt Widgets program with the chat window's seven controls at the same places, shown and
// nothing else: the start-up benchmark's baseline. `--skin` applies the chat window's default skin
// as an application-wide style sheet, the way the program drew it before it had a style of its
// own, to show what a style sheet alone costs.
#include "plain_window.h"

#include <cstring>

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--skin") == 0)
        application.setStyleSheet(bench::SkinStyleSheet());
    bench::PlainWindow plain;
    bench::BuildPlainWindow(plain, bench::HistoryBox::singleLine);
    plain.window.show();
    plain.input->setFocus();
    return application.exec();
}
