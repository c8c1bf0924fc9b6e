// Inside the platform layer only: the files of an application's icon in the desktop's icon theme,
// found the way icon themes are searched (the theme, the themes it inherits, the fallback theme,
// then the loose pixmap folders) but only among the directories a theme keeps for applications.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

struct IconThemeSearch
{
    std::string iconName;          // without a suffix; must contain no '/'
    std::string themeName;         // the desktop's theme; empty for the fallback theme alone
    std::string fallbackThemeName; // searched after every theme, "hicolor" on a desktop
    std::vector<std::string> themeSearchPaths;    // folders holding theme folders, in order
    std::vector<std::string> fallbackSearchPaths; // folders of loose icons, in order
};

// The icon's files from the first theme in the search order that has any: its PNG files in the
// order of the theme's directory list, or its SVG files when it has no PNG. A theme folder may be
// spread over several search paths, with its index.theme in any one of them. Failing that, the
// first loose file in each fallback folder (PNG, XPM or SVG); empty when there is none. Reads
// only the theme indexes it needs and asks for the icon's file in each application directory;
// unreadable or malformed indexes count as themes without the icon.
std::vector<std::string> FindApplicationIconFiles(const IconThemeSearch& search);

} // namespace platform::detail
