/*
 * Turns command-line arguments into folder paths and hands them to the window code, which is a
 * shared module loaded at run time. The list functions keep the order of their input and return
 * new lists. The launch itself finds the module beside the executable, looks up its entry by name
 * and returns that entry's exit status.
 */
#include "tolvane/core/launch.h"

#include "tolvane/core/app-entry.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/platform/paths.h"

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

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
        // {"--view", "x", "/tmp"} gives {"/tmp"}. When "--view" comes last, the extra step just
        // ends the loop.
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
        // An existing file "/a/b.txt" becomes "/a"; a missing path fails the first test and is
        // kept.
        if (fileExists(path, &isDir) && !isDir)
            path = pathDeletingLastComponent(path);
        paths.push_back(std::move(path));
    }
    return paths;
}

namespace {

/// The folder of the running executable, through /proc/self/exe (symbolic links resolved).
std::string executableFolder()
{
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return pathDeletingLastComponent(std::string(buffer, static_cast<std::size_t>(n)));
}

} // namespace

int launchApplication(int argc, char** argv, const std::vector<std::string>& folders)
{
    const std::string module = executableFolder() + "/" + appModuleName;
    // RTLD_NOW resolves the module's undefined functions here, so a missing one is reported as a
    // load error instead of stopping the program later.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "tolvane: the window code could not be loaded: %s\n", ::dlerror());
        return 1;
    }
    void* symbol = ::dlsym(handle, appEntryName);
    if (symbol == nullptr) {
        std::fprintf(stderr, "tolvane: the window code has no entry: %s\n", ::dlerror());
        return 1;
    }
    // These pointers refer to the strings in `folders`, which must stay unchanged while the entry
    // runs.
    std::vector<const char*> paths;
    for (const std::string& folder : folders)
        paths.push_back(folder.c_str());
    const auto entry = reinterpret_cast<AppEntry>(symbol);
    // The module stays loaded until the process ends: its objects may outlive the loop.
    return entry(argc, argv, paths.data(), static_cast<int>(paths.size()));
}
