// The application icon's files in an icon theme: which theme answers, which of its directories
// count, and in what order the files come. Every case builds its own folders of themes.
#include "platform/qt/detail/icon_theme.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::detail::FindApplicationIconFiles;
using platform::detail::IconThemeSearch;

constexpr char kIcon[] = "io.example.App";

// A small fallback theme laid out as the real one is: directories for applications at two sizes
// and scalable, one at doubled pixels, one for another context, all listed; one not listed.
constexpr char kFallbackIndex[] = "[Icon Theme]\n"
                                  "Name=Hicolor\n"
                                  "Directories=16x16/apps,16x16@2/apps,16x16/actions,32x32/apps,"
                                  "scalable/apps\n"
                                  "\n"
                                  "[16x16/apps]\nSize=16\nContext=Applications\nType=Threshold\n"
                                  "[16x16@2/apps]\nSize=16\nScale=2\nContext=Applications\n"
                                  "[16x16/actions]\nSize=16\nContext=Actions\nType=Threshold\n"
                                  "[32x32/apps]\nSize=32\nContext=Applications\nType=Threshold\n"
                                  "[scalable/apps]\nSize=128\nContext=Applications\nType=Scalable\n"
                                  "[64x64/apps]\nSize=64\nContext=Applications\n";

// The desktop's theme and its parent, which inherit each other: the search must still end.
constexpr char kDesktopIndex[] = "[Icon Theme]\nInherits=parent\nDirectories=apps/48\n"
                                 "[apps/48]\nSize=48\nContext=Applications\n";
// Lists desktop among its parents while desktop lists this theme, so desktop and parent form a
// cycle. The case "the fallback theme after a cycle of inheritance" only passes if the search
// stops revisiting them and goes on to hicolor.
constexpr char kParentIndex[] = "[Icon Theme]\nInherits=desktop,hicolor\nDirectories=48/apps\n"
                                "[48/apps]\nSize=48\nContext=Applications\n";

// Written the way hand-made indexes are: CR LF, comments, spaces around '=', a trailing comma.
constexpr char kLooseIndex[] = "# a theme made by hand\r\n"
                               "[Icon Theme]\r\n"
                               "Directories = apps/22 , ,\r\n"
                               "\r\n"
                               "[apps/22]\r\n"
                               "Context = Applications\r\n"
                               "Scale = 1\r\n";

// One row of the table. An empty desktopTheme leaves only the fallback theme and the loose
// folders. Both the created files and the expected ones are relative to the case's folder.
// expected is compared as an ordered vector, so its order is part of what is checked.
struct Case
{
    const char* name;
    const char* desktopTheme;
    std::vector<std::string> files; // created under the case's folder
    std::vector<std::string> expected;
};

// Each test works in a folder of the temporary directory named by the process id, so separate test
// processes do not share files. SetUp clears what an earlier run with the same id left behind, and
// TearDown removes the folder.
class IconTheme : public testing::Test
{
protected:
    void SetUp() override
    {
        m_root = std::filesystem::temp_directory_path()
            / ("icon_theme_test_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_root);
    }

    void TearDown() override { std::filesystem::remove_all(m_root); }

    // Parent directories are made first. The file is written in binary mode so that the CR LF line
    // ends of kLooseIndex reach the parser byte for byte on every platform. With no content given,
    // the file is empty, which is all an icon file needs here.
    void Write(const std::string& relative, const std::string& content = {})
    {
        const std::filesystem::path path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // Theme folders in `first` and `second` (a theme may be spread over both; only `first` has
    // the indexes), loose icons in `pixmaps` and `more-pixmaps`.
    IconThemeSearch Search(const char* desktopTheme) const
    {
        IconThemeSearch search;
        search.iconName = kIcon;
        search.themeName = desktopTheme;
        search.fallbackThemeName = "hicolor";
        // The third path is never created, so each search also has to pass over a folder that does
        // not exist.
        search.themeSearchPaths = { (m_root / "first").string(), (m_root / "second").string(),
            (m_root / "absent").string() };
        search.fallbackSearchPaths
            = { (m_root / "pixmaps").string(), (m_root / "more-pixmaps").string() };
        return search;
    }

    // Turns the found paths back into paths relative to m_root so they compare with the case rows.
    // lexically_relative only compares spelling, so the found paths must start with m_root written
    // the same way.
    std::vector<std::string> Relative(const std::vector<std::string>& files) const
    {
        std::vector<std::string> relative;
        for (const std::string& file : files)
            relative.push_back(std::filesystem::path(file).lexically_relative(m_root).string());
        return relative;
    }

    std::filesystem::path m_root;
};

TEST_F(IconTheme, FindsTheFirstThemeWithTheIconAndOnlyItsApplicationDirectories)
{
    const std::string png = std::string(kIcon) + ".png";
    const std::string svg = std::string(kIcon) + ".svg";
    // In the first row, the order comes from the index's Directories list (16x16 before 32x32),
    // not from the order of the folders. The SVG is left out because PNGs exist.
    const Case cases[] = {
        { "PNGs in the order of the directory list, from every folder of the theme", "",
            { "second/hicolor/32x32/apps/" + png, "first/hicolor/16x16/apps/" + png,
                "first/hicolor/scalable/apps/" + svg },
            { "first/hicolor/16x16/apps/" + png, "second/hicolor/32x32/apps/" + png } },
        { "SVG when the theme has no PNG", "", { "second/hicolor/scalable/apps/" + svg },
            { "second/hicolor/scalable/apps/" + svg } },
        { "doubled pixels, other contexts and unlisted directories do not count", "",
            { "first/hicolor/16x16@2/apps/" + png, "first/hicolor/16x16/actions/" + png,
                "first/hicolor/64x64/apps/" + png },
            {} },
        { "the desktop's theme before those it inherits", "desktop",
            { "first/desktop/apps/48/" + png, "first/parent/48/apps/" + png,
                "first/hicolor/16x16/apps/" + png },
            { "first/desktop/apps/48/" + png } },
        { "an inherited theme when the desktop's has none", "desktop",
            { "second/parent/48/apps/" + png, "first/hicolor/16x16/apps/" + png },
            { "second/parent/48/apps/" + png } },
        { "the fallback theme after a cycle of inheritance", "desktop",
            { "first/hicolor/32x32/apps/" + png }, { "first/hicolor/32x32/apps/" + png } },
        { "a theme without an index is passed over", "unindexed",
            { "first/unindexed/16x16/apps/" + png, "first/hicolor/32x32/apps/" + png },
            { "first/hicolor/32x32/apps/" + png } },
        { "an index written by hand", "loose", { "second/loose/apps/22/" + png },
            { "second/loose/apps/22/" + png } },
        { "the first loose file of each folder when no theme has the icon", "",
            { "pixmaps/" + svg, "pixmaps/" + png, "more-pixmaps/" + std::string(kIcon) + ".xpm",
                "more-pixmaps/" + svg },
            { "pixmaps/" + png, "more-pixmaps/" + std::string(kIcon) + ".xpm" } },
        { "nothing anywhere", "desktop", {}, {} },
    };
    // Every case starts from an empty root and writes the four indexes again, so no case sees the
    // files of the one before.
    for (const Case& line : cases) {
        std::filesystem::remove_all(m_root);
        Write("first/hicolor/index.theme", kFallbackIndex);
        Write("first/desktop/index.theme", kDesktopIndex);
        Write("first/parent/index.theme", kParentIndex);
        Write("first/loose/index.theme", kLooseIndex);
        for (const std::string& file : line.files)
            Write(file);
        EXPECT_EQ(Relative(FindApplicationIconFiles(Search(line.desktopTheme))), line.expected)
            << line.name;
    }
}

// sub/icon.png exists one level down, and "../apps/icon" would lead back to the existing
// 16x16/apps/icon.png. Both must still find nothing, as must the empty name.
TEST_F(IconTheme, ANameThatWouldLeaveTheDirectoryFindsNothing)
{
    Write("first/hicolor/index.theme", kFallbackIndex);
    Write("first/hicolor/16x16/apps/icon.png");
    Write("first/hicolor/16x16/apps/sub/icon.png");
    IconThemeSearch search = Search("");
    for (const char* name : { "", "sub/icon", "../apps/icon" }) {
        search.iconName = name;
        EXPECT_TRUE(FindApplicationIconFiles(search).empty()) << '"' << name << '"';
    }
}

} // namespace
