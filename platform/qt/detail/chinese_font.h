// Inside the Qt backend only: the word to the user when no font can show the program's texts.
#pragma once

#include <QString>

namespace platform::detail {

// Once per process: when no installed font covers Simplified Chinese, says so in one line on
// stderr, naming a package to install; the program runs on (its texts then show as empty boxes).
// Asks the toolkit's font database, which the first window loads anyway.
void SayWhenNoChineseFontIsInstalled();

// Where the user sees it, in letters any font has: the word an edit box shows while it is empty
// when no font covers Chinese (known once the first window was made), and an empty text when one
// does.
QString NoChineseFontPlaceholder();

} // namespace platform::detail
