#pragma once

#include "tests/support/test-tree.h"
#include "tolvane/core/dir-node.h"
#include "tolvane/core/pinned-file.h"
#include "tolvane/core/scanner.h"
#include "tolvane/platform/sys-calls.h"

#include <QAbstractItemModel>
#include <gtest/gtest.h>
#include <string>
#include <vector>

/// A home folder with two folders, a file and a favorites section "Work" holding one of
/// the folders, scanned one level deep as a pane scans its folder.
struct ViewTree {
    TestTree tree;
    std::string alpha = tree.mkdir("alpha");
    std::string beta = tree.mkdir("Beta");
    std::string empty = tree.mkdir("Beta/empty");
    std::string file = tree.write("notes.txt", "12345");
    std::string inner = tree.write("Beta/inner.txt", "x");
    DirNodePtr root;

    ViewTree()
    {
        EXPECT_TRUE(pinnedAddSection("Work"));
        EXPECT_TRUE(pinnedAdd(beta, "Work"));
        root = Scanner::scan(tree.root(), 1);
    }
};

using Texts = std::vector<std::string>;

/// Counts the folder reads of some paths and can hold them at their start until released,
/// as a slow disk would, so that a test chooses the order in which they finish. Installed
/// for the lifetime of the object.
class ReadGate final {
public:
    explicit ReadGate(std::string path) : ReadGate(std::vector<std::string>{std::move(path)}) {}
    explicit ReadGate(std::vector<std::string> paths);
    ~ReadGate();
    ReadGate(const ReadGate&) = delete;
    ReadGate& operator=(const ReadGate&) = delete;

    /// Holds every read of the paths until `release`, or `releaseRead` for that read.
    void hold();
    void release();
    /// Lets the read numbered `read` go on, counting the reads of the paths from 1 in the
    /// order they started; the others stay held.
    void releaseRead(int read);
    /// The reads of the paths started so far.
    int reads() const;

private:
    struct State;
    static State& state();
    SysCalls m_saved;
};

/// The display texts of the rows under `parent`, in order.
inline Texts rowTexts(const QAbstractItemModel& model, const QModelIndex& parent = {}, int column = 0)
{
    Texts texts;
    for (int row = 0; row < model.rowCount(parent); ++row)
        texts.push_back(model.index(row, column, parent).data().toString().toStdString());
    return texts;
}
