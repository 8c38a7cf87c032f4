/*
 * Checks how the program is split into binaries: the executable links the core library but no Qt
 * GUI library, and the module beside it loads and exports its entry. Linkage is read from the
 * output of ldd, and TOLVANE_BINARY says where the executable is.
 */
#include "tolvane/core/app-entry.h"
#include "tolvane/platform/paths.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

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
