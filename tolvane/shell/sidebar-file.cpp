#include "tolvane/shell/sidebar-file.h"

#include "tolvane/core/config-text.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/text.h"

#include <algorithm>
#include <cstdlib>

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

SidebarFile sidebarRead()
{
    SidebarFile file;
    const std::string path = sidebarFilePath();
    if (!fileExists(path))
        sidebarWrite("Favorites", {"~", "~/Desktop", "~/Documents", "~/Downloads"});
    const std::string text = fileReadAll(path).value_or(std::string());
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

bool sidebarHolds(const SidebarFile& file, const std::string& path)
{
    return indexOf(file.paths, path) >= 0;
}

void sidebarWrite(const std::string& title, const std::vector<std::string>& paths)
{
    std::string text =
        "# Tolvane sidebar \xE2\x80\x94 top section. Edit here or right-click sidebar rows / folders.\n";
    text += "title = \"" + configQuotable(title) + "\"\n";
    text += "paths = [\n";
    for (const std::string& path : paths)
        text += "  \"" + configQuotable(path) + "\",\n";
    text += "]\n";
    configWriteFile(sidebarFilePath(), text);
}

bool sidebarAdd(const std::string& path)
{
    // Such a path would not read back as itself.
    if (path.find_first_of("\"\n") != std::string::npos)
        return false;
    SidebarFile file = sidebarRead();
    if (sidebarHolds(file, path))
        return false;
    file.paths.push_back(pathAbbreviateTilde(path));
    sidebarWrite(file.title, file.paths);
    return true;
}

bool sidebarRemove(const std::string& path)
{
    SidebarFile file = sidebarRead();
    const std::size_t removed = std::erase_if(
        file.paths, [&path](const std::string& stored) { return pathExpandTilde(stored) == path; });
    if (removed == 0)
        return false;
    sidebarWrite(file.title, file.paths);
    return true;
}

void sidebarShift(const std::string& path, int delta)
{
    SidebarFile file = sidebarRead();
    const int index = indexOf(file.paths, path);
    if (index < 0)
        return;
    const int target = index + delta;
    if (target < 0 || target >= static_cast<int>(file.paths.size()))
        return;
    std::swap(file.paths[static_cast<std::size_t>(index)], file.paths[static_cast<std::size_t>(target)]);
    sidebarWrite(file.title, file.paths);
}
