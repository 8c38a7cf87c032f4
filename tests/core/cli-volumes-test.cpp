/*
 * Checks the printed volume table against an invented set of mounts. The mount table and block
 * counts sit in two globals, which the replacement system calls read. A test fills them first,
 * then keeps the object from fakeVolumes alive while CLIVolumes::run prints into a temporary file.
 */
#include "tolvane/core/cli-volumes.h"

#include "tests/support/test-tree.h"
#include "tolvane/platform/sys-calls.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Volumes of the test's choosing: folders of the tree "mounted" from devices, with their
// sizes in blocks of 4 KiB.
std::string s_table;
std::map<std::string, std::pair<fsblkcnt_t, fsblkcnt_t>> s_blocks; // path -> total, available

SysCallsOverride fakeVolumes()
{
    // Starts from the calls in force, so only these two are replaced.
    SysCalls calls = sysCalls();
    calls.mountInfo = [](std::string* text) {
        *text = s_table;
        return true;
    };
    calls.statvfs = [](const char* path, struct statvfs* st) {
        // A path the test did not register gets the real answer.
        const auto found = s_blocks.find(path);
        if (found == s_blocks.end())
            return ::statvfs(path, st);
        *st = {};
        st->f_bsize = st->f_frsize = 4096;
        st->f_blocks = found->second.first;
        // Free and available are equal, so used space is the same whichever of them is subtracted.
        st->f_bavail = st->f_bfree = found->second.second;
        return 0;
    };
    return SysCallsOverride(calls);
}

void mount(const std::string& path, int index, fsblkcnt_t total, fsblkcnt_t available)
{
    // Builds one line in the mountinfo layout; index 2 gives "4 1 8:2 / <path> rw - ext4
    // /dev/fake2 rw".
    s_table += std::to_string(index + 2) + " 1 8:" + std::to_string(index) + " / " + path +
               " rw - ext4 /dev/fake" + std::to_string(index) + " rw\n";
    s_blocks[path] = {total, available};
}

/// What `run` writes to standard output.
template <typename Run> std::string captured(Run run)
{
    // Text buffered earlier must leave before descriptor 1 is switched, or it would end up in the
    // capture.
    std::fflush(stdout);
    std::FILE* file = std::tmpfile();
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(::fileno(file), STDOUT_FILENO);
    run();
    // Flushed again before the descriptor goes back, or the tail would reach the real output.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::string out;
    std::rewind(file);
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
        out.append(buffer, n);
    std::fclose(file);
    return out;
}

} // namespace

TEST(CLIVolumes, TableOfVolumesByName)
{
    TestTree tree;
    s_table = "1 0 8:1 / / rw - ext4 /dev/root rw\n";
    // In 4 KiB blocks, 1000 is 4096000 bytes (3.9 MB) and 250 is 1024000 (1000.0 KB), leaving 2.9
    // MB used, or 75%.
    s_blocks["/"] = {1000, 250};
    mount(tree.mkdir("y"), 1, 256, 256);
    mount(tree.mkdir("x"), 2, 2621440, 655360);
    const auto calls = fakeVolumes();
    // One-character names make a name column of 3, which cuts the heading.
    std::string line;
    // The rule spans the name column of 3 and three columns of 12: 3 + 36 = 39. The percentage
    // lies beyond it.
    for (int i = 0; i < 39; ++i)
        line += "\xE2\x94\x80";
    EXPECT_EQ(captured([] { CLIVolumes::run(); }), "NamUsed        Free        Total\n" + line +
                                                       "\n"
                                                       "/  2.9 MB      1000.0 KB   3.9 MB  (75%)\n"
                                                       "x  7.5 GB      2.5 GB      10.0 GB  (75%)\n"
                                                       "y  0 B         1.0 MB      1.0 MB  (0%)\n");
}

TEST(CLIVolumes, NoVolumes)
{
    TestTree tree;
    s_table = "1 0 8:1 / / rw - ext4 /dev/root rw\n";
    // A volume with no blocks is left out, so even the root gives no row and no division by zero
    // arises.
    s_blocks["/"] = {0, 0};
    const auto calls = fakeVolumes();
    EXPECT_EQ(captured([] { CLIVolumes::run(); }), "No external volumes mounted.\n");
}
