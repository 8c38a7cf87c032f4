#include "tolvane/core/launch.h"

#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"

std::vector<std::string> launchDropProcessSerial(const std::vector<std::string>& arguments)
{
    std::vector<std::string> out;
    for (const std::string& argument : arguments)
        if (!argument.starts_with("-psn_"))
            out.push_back(argument);
    return out;
}

std::vector<std::string> launchStripFlags(const std::vector<std::string>& args)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--view") {
            ++i; // the argument after it goes too, whatever it is
            continue;
        }
        if (args[i] == "--slow" || args[i] == "--no-anim")
            continue;
        out.push_back(args[i]);
    }
    return out;
}

std::vector<std::string> launchFolderPaths(const std::vector<std::string>& args)
{
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        std::string path = pathStandardize(pathExpandTilde(arg));
        bool isDir = false;
        if (fileExists(path, &isDir) && !isDir)
            path = pathDeletingLastComponent(path);
        paths.push_back(std::move(path));
    }
    return paths;
}
