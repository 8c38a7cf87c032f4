/*
 * Compares the path ListSource returns under PreviewKeyHandler::nodePathRole with the tree's real
 * paths, from the first column and from the kind column.
 */
#include "tolvane/shell/preview-key-handler.h"
#include "tolvane/views/list-source.h"

#include "tests/views/view-fixture.h"

// The preview and the actions on the selection read the path of a selected row.
TEST(ListSource, RowsGiveTheirItemsPathAndSectionHeadersNone)
{
    ViewTree fixture;
    ListSource source(fixture.root);
    std::vector<std::string> paths;
    for (int row = 0; row < source.rowCount(); ++row) {
        const QVariant path = source.index(row, 0).data(PreviewKeyHandler::nodePathRole);
        // The "-" marks an invalid variant, which keeps the header in the last row apart from a
        // row with an empty path.
        paths.push_back(path.isValid() ? path.toByteArray().toStdString() : "-");
    }
    const std::vector<std::string> expected = {fixture.alpha, fixture.beta, fixture.file, "-"};
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(source.index(2, ListSource::kindColumn).data(PreviewKeyHandler::nodePathRole).toByteArray(),
              QByteArray::fromStdString(fixture.file));
}
