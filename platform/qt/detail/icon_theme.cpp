// The application icon's files in the desktop's icon theme. A theme index lists every directory
// of the theme, hundreds of them in the fallback theme, and a general icon look-up parses all of
// it into a table and asks for the icon's file in each directory, which made it the costliest
// single step of the program's start-up. An application's icon lives only in the directories its
// theme marks for applications, so only those are asked, and the index is read in one pass that
// keeps nothing but the directory list, the inherited themes and which directories are for
// applications.
#include "platform/qt/detail/icon_theme.h"

#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace platform::detail {

namespace {

// Every theme falls back to this one last: applications install their icons into it.
constexpr std::string_view kDefaultTheme = "hicolor";

struct ThemeIndex
{
    std::vector<std::string> applicationDirectories; // in the order of the directory list
    std::vector<std::string> parents;
};

bool IsBlank(char character)
{
    return character == ' ' || character == '\t' || character == '\r';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> ListItems(std::string_view list)
{
    std::vector<std::string_view> items;
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view item = Trimmed(list.substr(0, comma));
        if (!item.empty())
            items.push_back(item);
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return items;
}

// Plain system calls: the standard library's streams and file-system paths would bring their
// code into memory at start-up for a few files.
std::optional<std::string> ReadFile(const std::string& path)
{
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    std::optional<std::string> text;
    struct stat status;
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
        text.emplace(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t done = 0;
        while (done < text->size()) {
            const ssize_t count = read(file, text->data() + done, text->size() - done);
            if (count <= 0)
                break;
            done += static_cast<std::size_t>(count);
        }
        text->resize(done);
    }
    close(file);
    return text;
}

// The directories for applications at the theme's own scale (directories for doubled pixels hold
// the same pictures again), and the themes it inherits.
ThemeIndex ParseThemeIndex(std::string_view text)
{
    std::string_view section;
    std::string_view directories;
    std::string_view inherits;
    bool forApplications = false;
    bool unscaled = true;
    std::unordered_set<std::string_view> applicationSections;
    const auto closeSection = [&] {
        if (!section.empty() && forApplications && unscaled)
            applicationSections.insert(section);
    };
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            closeSection();
            section = line.substr(1, line.size() - 2);
            forApplications = false;
            unscaled = true;
            continue;
        }
        // A large index is mostly sizes and types, which do not decide where an application's
        // icon may be: only two keys of a directory's section are looked at.
        const bool themeSection = section == "Icon Theme";
        if (!themeSection && !line.starts_with("Context") && !line.starts_with("Scale"))
            continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (themeSection) {
            if (key == "Directories")
                directories = value;
            else if (key == "Inherits")
                inherits = value;
        } else if (key == "Context") {
            forApplications = value == "Applications";
        } else if (key == "Scale") {
            unscaled = value == "1";
        }
    }
    closeSection();

    ThemeIndex index;
    for (const std::string_view directory : ListItems(directories)) {
        if (applicationSections.contains(directory))
            index.applicationDirectories.emplace_back(directory);
    }
    for (const std::string_view parent : ListItems(inherits))
        index.parents.emplace_back(parent);
    return index;
}

bool Is(const std::string& path, mode_t type)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type;
}

bool IsFile(const std::string& path)
{
    return Is(path, S_IFREG);
}

std::string Joined(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    return path;
}

class Search
{
public:
    explicit Search(const IconThemeSearch& search)
        : m_search(search)
        , m_png(search.iconName + ".png")
        , m_svg(search.iconName + ".svg")
    {
    }

    // The theme's files for the icon, else those of the themes it inherits, depth first.
    std::vector<std::string> InTheme(const std::string& theme)
    {
        if (theme.empty()
            || std::find(m_visited.begin(), m_visited.end(), theme) != m_visited.end())
            return {};
        m_visited.push_back(theme);

        std::vector<std::string> folders;
        std::optional<ThemeIndex> index;
        for (const std::string& base : m_search.themeSearchPaths) {
            std::string folder = Joined(base, theme);
            if (!Is(folder, S_IFDIR))
                continue;
            if (!index) {
                if (const auto text = ReadFile(Joined(folder, "index.theme")))
                    index = ParseThemeIndex(*text);
            }
            folders.push_back(std::move(folder));
        }
        // Without an index there is no theme of that name; the fallback theme is searched next.
        if (!index)
            return {};

        std::vector<std::string> pngs;
        std::vector<std::string> svgs;
        for (const std::string& directory : index->applicationDirectories) {
            for (const std::string& folder : folders) {
                const std::string inDirectory = Joined(folder, directory);
                if (std::string png = Joined(inDirectory, m_png); IsFile(png))
                    pngs.push_back(std::move(png));
                else if (std::string svg = Joined(inDirectory, m_svg); IsFile(svg))
                    svgs.push_back(std::move(svg));
            }
        }
        if (!pngs.empty())
            return pngs;
        if (!svgs.empty())
            return svgs;

        std::vector<std::string> parents = index->parents;
        for (const std::string_view last :
            { std::string_view(m_search.fallbackThemeName), kDefaultTheme }) {
            if (!last.empty() && std::find(parents.begin(), parents.end(), last) == parents.end())
                parents.emplace_back(last);
        }
        for (const std::string& parent : parents) {
            if (auto files = InTheme(parent); !files.empty())
                return files;
        }
        return {};
    }

    std::vector<std::string> LooseFiles() const
    {
        std::vector<std::string> files;
        for (const std::string& base : m_search.fallbackSearchPaths) {
            for (const char* suffix : { ".png", ".xpm", ".svg" }) {
                if (std::string file = Joined(base, m_search.iconName + suffix); IsFile(file)) {
                    files.push_back(std::move(file));
                    break;
                }
            }
        }
        return files;
    }

private:
    const IconThemeSearch& m_search;
    const std::string m_png;
    const std::string m_svg;
    std::vector<std::string> m_visited;
};

} // namespace

std::vector<std::string> FindApplicationIconFiles(const IconThemeSearch& search)
{
    if (search.iconName.empty() || search.iconName.find('/') != std::string::npos)
        return {};
    Search lookUp(search);
    for (const std::string& theme :
        { search.themeName, search.fallbackThemeName, std::string(kDefaultTheme) }) {
        if (auto files = lookUp.InTheme(theme); !files.empty())
            return files;
    }
    return lookUp.LooseFiles();
}

} // namespace platform::detail
