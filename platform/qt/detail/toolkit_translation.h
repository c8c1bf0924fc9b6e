// Inside the platform layer only: the toolkit's own texts in Chinese.
#pragma once

namespace platform::detail {

// Puts the toolkit's Simplified Chinese catalogue in force, whatever the locale, so that the
// texts the toolkit supplies itself (message-box buttons, the edit boxes' context menus) match
// the program's own. Without the catalogue those texts stay in English and nothing else changes.
// Call once, after the application object exists.
void InstallToolkitTranslation();

} // namespace platform::detail
