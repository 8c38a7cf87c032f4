#include "tolvane/core/app-entry.h"
#include "tolvane/platform/paths.h"

#include "tests/support/test-tree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

std::string binaryFolder()
{
    const char* binary = std::getenv("TOLVANE_BINARY");
    return binary != nullptr ? pathDeletingLastComponent(binary) : std::string();
}

/// The shared libraries a file needs, directly or not, as `ldd` lists them.
std::string neededLibraries(const std::string& file)
{
    std::string out;
    if (FILE* pipe = ::popen(("ldd '" + file + "'").c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

/// Runs `command` through the shell and gives its standard output; `status` receives its
/// exit status.
std::string shell(const std::string& command, int* status)
{
    std::string out;
    *status = -1;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        const int wstatus = ::pclose(pipe);
        *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    return out;
}

TEST(AppModule, WithoutADisplayTheWindowSaysSoInOneLineAndTheCommandsStillRun)
{
    const TestTree tree;
    const std::string folder = tree.mkdir("somefolder");
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE ";
    const std::string binary = " timeout 60 \"$TOLVANE_BINARY\" ";
    // No platform named and no display; X named without a display, or with one that no
    // server answers; Wayland named with a socket that is not there.
    const std::vector<std::string> settings = {
        "-u QT_QPA_PLATFORM", "QT_QPA_PLATFORM=xcb", "QT_QPA_PLATFORM=xcb DISPLAY=:59999",
        "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=" + tree.path("none")};
    for (const std::string& setting : settings) {
        SCOPED_TRACE(setting);
        int status = 0;
        const std::string out =
            shell(noDisplay + setting + binary + "'" + folder + "' 2>'" + tree.path("said") + "'", &status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(out, "");
        const std::string said = tree.read("said");
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_TRUE(said.starts_with("tolvane: the window needs a display")) << said;
    }

    int status = 0;
    const std::string usage = shell(noDisplay + "-u QT_QPA_PLATFORM" + binary + "--help", &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(usage.starts_with("tolvane \u2014 native file manager\n")) << usage;

    // A platform without a display server is Qt's to judge: the window comes up offscreen
    // and runs until it is stopped.
    shell(noDisplay + "QT_QPA_PLATFORM=offscreen timeout 2 \"$TOLVANE_BINARY\" '" + folder + "' 2>'" +
              tree.path("said") + "'",
          &status);
    EXPECT_EQ(status, 124); // stopped by the timeout
    EXPECT_EQ(tree.read("said").find("needs a display"), std::string::npos);
}

TEST(AppModule, TheExecutableNeedsNoGuiLibrary)
{
    const std::string libraries = neededLibraries(std::getenv("TOLVANE_BINARY"));
    // This check comes first because empty output from a failed ldd would let the three npos
    // checks below pass.
    ASSERT_NE(libraries.find("libtolvane-core"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libQt6Gui"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libQt6Widgets"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libtolvane-app"), std::string::npos) << libraries;
}

TEST(AppModule, TheModuleBesideTheExecutableHasItsEntry)
{
    const std::string module = binaryFolder() + "/" + appModuleName;
    // RTLD_NOW resolves every function at load, so an undefined one fails here and not at its
    // first call.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    EXPECT_NE(::dlsym(handle, appEntryName), nullptr);
    EXPECT_NE(neededLibraries(module).find("libQt6Widgets"), std::string::npos);
}

} // namespace
