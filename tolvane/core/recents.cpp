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

std::vector<std::string> recentsLoad()
{
    std::vector<std::string> paths;
    const std::string text = fileReadAll(recentsPath()).value_or(std::string());
    for (const std::string_view line : configLines(text)) {
        std::string path(line);
        if (!path.empty() && fileExists(path))
            paths.push_back(std::move(path));
    }
    return paths;
}

void recentsNote(const std::string& path)
{
    if (path.find('\n') != std::string::npos)
        return;
    std::vector<std::string> paths = recentsLoad();
    std::erase(paths, path);
    paths.insert(paths.begin(), path);
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(0, Settings::current()->recentCount));
    if (paths.size() > count)
        paths.resize(count);
    std::string text;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += paths[i];
    }
    configWriteFile(recentsPath(), text);
}

void recentsClear()
{
    configWriteFile(recentsPath(), "");
}
