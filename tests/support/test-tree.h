#pragma once

#include <dirent.h>
#include <string>
#include <string_view>
#include <vector>

/// A temporary folder tree for one test. HOME and the TOLVANE_* file variables point
/// into it while the object lives; the tree is removed afterwards.
class TestTree final {
public:
    TestTree();
    ~TestTree();
    TestTree(const TestTree&) = delete;
    TestTree& operator=(const TestTree&) = delete;

    /// The root folder of the tree (also HOME).
    const std::string& root() const { return m_root; }
    /// The absolute path of `relative` inside the tree.
    std::string path(std::string_view relative) const;

    /// Creates the folder `relative` with its parents; returns its path.
    std::string mkdir(std::string_view relative) const;
    /// Writes `data` to the file `relative`, creating its folder; returns its path.
    std::string write(std::string_view relative, std::string_view data) const;
    /// Creates a symbolic link at `relative` pointing to `target` (used as given).
    std::string symlink(std::string_view target, std::string_view relative) const;
    /// The bytes of the file `relative`, or "<missing>".
    std::string read(std::string_view relative) const;

private:
    std::string m_root;
    std::string m_oldHome;
    bool m_hadHome = false;
};

/// Runs the tolvane executable with `args` (no shell) and returns its standard output;
/// `status` receives the exit status.
std::string runTolvane(const std::initializer_list<std::string>& args, int* status = nullptr,
                       const std::string& workingFolder = {});

/// `runTolvane` for arguments held in a list, as tables of cases keep them.
std::string runTolvane(const std::vector<std::string>& args, int* status = nullptr,
                       const std::string& workingFolder = {});

/// The folder that `opendirDenying` refuses; empty for none.
std::string& deniedFolder();
/// An `opendir` for the system-call seam that fails with EACCES for `deniedFolder()` and
/// opens every other folder: a folder unreadable also for root.
DIR* opendirDenying(const char* path);
