#include "tolvane/shell/sidebar-file.h"

#include "tolvane/core/config-text.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/text.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

/// The quoted texts of a line: the pieces between double quotes at odd positions,
/// nothing unquoted. An unclosed quote still gives the text after it.
std::vector<std::string> quotedTexts(std::string_view line)
{
    std::vector<std::string> texts;
    std::size_t start = 0;
    for (std::size_t piece = 0;; ++piece) {
        const std::size_t quote = line.find('"', start);
        const std::string_view text =
            line.substr(start, quote == std::string_view::npos ? std::string_view::npos : quote - start);
        if (piece % 2 == 1)
            texts.emplace_back(text);
        if (quote == std::string_view::npos)
            break;
        start = quote + 1;
    }
    return texts;
}

/// The index of the first stored path that stands for `path`, or -1.
int indexOf(const std::vector<std::string>& stored, const std::string& path)
{
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (pathExpandTilde(stored[i]) == path)
            return static_cast<int>(i);
    return -1;
}

} // namespace

std::string sidebarFilePath()
{
    return configFilePath("TOLVANE_SIDEBAR", "sidebar.toml");
}

namespace {

SidebarFile parse(std::string_view text)
{
    SidebarFile file;
    for (std::string_view line : configLines(text)) {
        line = textTrimBlanks(line);
        if (line.starts_with("title")) {
            const std::vector<std::string> texts = quotedTexts(line);
            if (!texts.empty())
                file.title = texts.front();
            continue;
        }
        if (line.starts_with("#"))
            continue;
        for (std::string& quoted : quotedTexts(line))
            file.paths.push_back(std::move(quoted));
    }
    return file;
}

SidebarFile defaults()
{
    return SidebarFile{"Favorites", {"~", "~/Desktop", "~/Documents", "~/Downloads"}};
}

std::string sidebarText(const std::string& title, const std::vector<std::string>& paths)
{
    std::string text =
        "# Tolvane sidebar \xE2\x80\x94 top section. Edit here or right-click sidebar rows / folders.\n";
    text += "title = \"" + configQuotable(title) + "\"\n";
    text += "paths = [\n";
    for (const std::string& path : paths)
        text += "  \"" + configQuotable(path) + "\",\n";
    text += "]\n";
    return text;
}

/// Reads the file under its lock (the defaults when there is none), lets `edit` change it
/// and writes it back when it answers true. A file that exists but cannot be read is
/// left alone. True when a change was saved.
bool editFile(const std::function<bool(SidebarFile&)>& edit)
{
    bool changed = false;
    // Paths are bytes as the file system gave them, so the text need not be UTF-8.
    const FileResult result = configEditFile(
        sidebarFilePath(),
        [&](const std::optional<std::string>& text) -> std::optional<std::string> {
            SidebarFile file = text ? parse(*text) : defaults();
            if (!edit(file))
                return std::nullopt;
            changed = true;
            return sidebarText(file.title, file.paths);
        },
        false);
    return changed && result.ok();
}

} // namespace

SidebarFile sidebarRead()
{
    const std::string path = sidebarFilePath();
    if (!fileExists(path)) {
        // Made with the defaults while nothing is there (another process may be first).
        configEditFile(
            path,
            [](const std::optional<std::string>& text) -> std::optional<std::string> {
                if (text)
                    return std::nullopt;
                const SidebarFile file = defaults();
                return sidebarText(file.title, file.paths);
            },
            false);
    }
    const FileRead read = fileRead(path);
    if (read.status == FileRead::Status::Read)
        return parse(read.data);
    // Unreadable: the title alone, so that nothing it may hold is shown as gone for good.
    return read.status == FileRead::Status::Missing ? defaults() : SidebarFile{};
}

bool sidebarHolds(const SidebarFile& file, const std::string& path)
{
    return indexOf(file.paths, path) >= 0;
}

FileResult sidebarWrite(const std::string& title, const std::vector<std::string>& paths)
{
    return configWriteFile(sidebarFilePath(), sidebarText(title, paths));
}

bool sidebarSetTitle(const std::string& title)
{
    return editFile([&](SidebarFile& file) {
        file.title = title;
        return true;
    });
}

bool sidebarAdd(const std::string& path)
{
    // Such a path would not read back as itself.
    if (path.find_first_of("\"\n") != std::string::npos)
        return false;
    return editFile([&](SidebarFile& file) {
        if (sidebarHolds(file, path))
            return false;
        file.paths.push_back(pathAbbreviateTilde(path));
        return true;
    });
}

bool sidebarRemove(const std::string& path)
{
    return editFile([&](SidebarFile& file) {
        return std::erase_if(file.paths, [&path](const std::string& stored) {
                   return pathExpandTilde(stored) == path;
               }) > 0;
    });
}

void sidebarShift(const std::string& path, int delta)
{
    editFile([&](SidebarFile& file) {
        const int index = indexOf(file.paths, path);
        if (index < 0)
            return false;
        const int target = index + delta;
        if (target < 0 || target >= static_cast<int>(file.paths.size()))
            return false;
        std::swap(file.paths[static_cast<std::size_t>(index)], file.paths[static_cast<std::size_t>(target)]);
        return true;
    });
}
