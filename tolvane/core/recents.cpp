#include "tolvane/core/recents.h"

#include "tolvane/core/config-text.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"

#include <algorithm>

std::string recentsPath()
{
    return configFilePath(nullptr, "recents.txt");
}

namespace {

/// The lines of the file's text that are not empty and name something that exists.
std::vector<std::string> existingPaths(std::string_view text)
{
    std::vector<std::string> paths;
    for (const std::string_view line : configLines(text)) {
        std::string path(line);
        if (!path.empty() && fileExists(path))
            paths.push_back(std::move(path));
    }
    return paths;
}

} // namespace

std::vector<std::string> recentsLoad()
{
    return existingPaths(fileReadAll(recentsPath()).value_or(std::string()));
}

FileResult recentsNote(const std::string& path)
{
    if (path.find('\n') != std::string::npos)
        return {};
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(0, Settings::current()->recentCount));
    // Paths are bytes as the file system gave them, so the text need not be UTF-8.
    return configEditFile(
        recentsPath(),
        [&](const std::optional<std::string>& old) -> std::optional<std::string> {
            std::vector<std::string> paths = existingPaths(old.value_or(std::string()));
            std::erase(paths, path);
            paths.insert(paths.begin(), path);
            if (paths.size() > count)
                paths.resize(count);
            std::string text;
            for (std::size_t i = 0; i < paths.size(); ++i) {
                if (i > 0)
                    text += '\n';
                text += paths[i];
            }
            return text;
        },
        false);
}

FileResult recentsClear()
{
    // The folder is not made for an empty list: without it there is nothing to clear.
    const std::string path = recentsPath();
    if (!fileExists(pathDeletingLastComponent(path)))
        return {};
    return configWriteFile(path, "");
}
