/*
 * Compares the texts a ListRowCell shows for a scanned file and for a folder whose size is not
 * known at first. After a post announces the size, refreshSize reads it into the row without
 * another configure.
 */
#include "tolvane/views/list-row-cell.h"

#include "tests/support/gui-test.h"
#include "tolvane/core/folder-sizes.h"
#include "tolvane/core/info-changed.h"

class ListRow : public GuiTest {};

TEST_F(ListRow, ShowsItsTextsAndAFolderSizeOnceAPostAnnouncedIt)
{
    tree.write("rows/folder/data.bin", std::string(2048, 'z'));
    tree.write("rows/file.txt", "12345");
    const DirNodePtr root = Scanner::scan(tree.path("rows"), 1);
    ASSERT_EQ(root->children.size(), 2u);
    // The scan's order is not assumed: isDir tells the two children apart.
    const DirNodePtr folder = root->children[0]->isDir ? root->children[0] : root->children[1];
    const DirNodePtr file = root->children[0]->isDir ? root->children[1] : root->children[0];

    ListRowCell row;
    row.configure(file, false);
    EXPECT_EQ(row.name(), QStringLiteral("file.txt"));
    EXPECT_EQ(row.size(), QStringLiteral("5 B"));
    EXPECT_FALSE(row.date().isEmpty());
    EXPECT_FALSE(row.icon().isNull());
    file->dateModified.reset();
    row.configure(file, false);
    EXPECT_EQ(row.date(), QStringLiteral("--"));

    row.configure(folder, false);
    EXPECT_EQ(row.path(), folder->path);
    EXPECT_EQ(row.size(), QStringLiteral("…"));
    const std::uint64_t generation = InfoChanged::generation();
    // Both conditions are needed, because a newer generation alone does not say that this folder's
    // size is the one stored.
    ASSERT_TRUE(GUI_WAIT_FOR(
        InfoChanged::generation() > generation && FolderSizes::size(folder->path).has_value(), 5000));
    row.refreshSize();
    EXPECT_EQ(row.size(), QStringLiteral("2.0 KB"));
}
