// Every text of the window and its message boxes is Chinese. A build run from source on a machine
// without a Chinese font would show only empty boxes and say nothing, so the program says it.
#include "platform/qt/detail/chinese_font.h"

#include <cstdio>
#include <utility>

#include <QFontDatabase>
#include <QStringList>

namespace platform::detail {

namespace {

bool g_noChineseFont = false;

} // namespace

void SayWhenNoChineseFontIsInstalled()
{
    static bool asked = false;
    if (std::exchange(asked, true))
        return;
    // The toolkit falls back to any installed font that covers a character, so one font that
    // covers the writing system is enough, whatever the desktop's own font is.
    if (!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        return;
    g_noChineseFont = true;
    std::fputs("hehe-chat: no font for Chinese is installed, so the window's texts show as empty "
               "boxes; install one, for example the package fonts-wqy-microhei\n",
        stderr);
}

QString NoChineseFontPlaceholder()
{
    // A user who starts the program from a menu never sees stderr.
    return g_noChineseFont
        ? QStringLiteral("No font for Chinese is installed: install one, e.g. fonts-wqy-microhei")
        : QString();
}

} // namespace platform::detail
