// The main of the window-side test suites. Listing the tests needs no display, so it is
// answered before any QApplication exists; a run gets an offscreen QApplication set up as
// the program sets up its own, with a private runtime folder removed afterwards.

#include "tolvane/platform/ui/ui-app.h"

#include <QApplication>
#include <cstdlib>
#include <ftw.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    std::string runtime = "/tmp/tolvane-runtime-XXXXXX";
    if (::mkdtemp(runtime.data()) != nullptr) {
        ::chmod(runtime.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    uiAppSetup();
    const int status = RUN_ALL_TESTS();
    uiAppTeardown();
    ::nftw(runtime.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return status;
}
