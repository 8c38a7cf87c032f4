#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QTreeView>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ClosureTarget;

/// One row of the favorites manager's outline: a section, or one folder of a section.
struct FavNode {
    /// A section row: the section's title. A folder row: the last component of the path
    /// as the file stores it ("~" for a home folder stored as "~").
    std::string title;
    /// None for a section row; a folder row: the stored path with a leading "~" expanded.
    std::optional<std::string> path;
    /// The title of the section the row belongs to (a section row: its own title).
    std::string section;

    bool isSection() const { return !path.has_value(); }
    bool operator==(const FavNode&) const = default;
};

/// The "Manage Favorites" window: every favorites section of the favorites file with its
/// folders in a two-column outline ("Name", "Path"), and a row of buttons that add
/// folders and add, rename, colour, remove and reorder sections and folders. Every change
/// goes through the favorites file's own edit operations at once, then the outline is
/// read again from the file and every browser window refreshed; the colour goes through
/// the context actions' colour panel. It is the outline's model. Main thread.
class FavoritesManager final : public QAbstractItemModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoritesManager)

public:
    /// The one manager, made on first use; it lives until the application ends.
    static FavoritesManager& shared();

    /// Builds the window the first time, reads the rows from the file again, and brings
    /// the window to the front as the active window.
    void show();
    /// Makes the window, once; later calls do nothing.
    void build();
    /// Reads the favorites file again into the rows and expands every section. The row
    /// that was selected stays selected when it is still there.
    void reload();

    /// The window, none before the first `build`. Closing it only hides it.
    QWidget* window() const { return m_window; }
    QTreeView* outline() const { return m_outline; }
    const std::vector<FavNode>& heads() const { return m_heads; }
    /// The folder rows of section row `head`, in file order.
    const std::vector<FavNode>& kids(std::size_t head) const { return m_kids.at(head); }

    /// The selected row, when one is selected.
    std::optional<FavNode> selected() const;

    // --- The buttons ---------------------------------------------------------------------

    /// "Add Folder…": asks for folders and adds each to the selected row's section
    /// ("Favorites" when nothing is selected), skipping those that are favorites already.
    void addFolders();
    /// "New Section…": asks for a title and appends an empty section, unless a section
    /// has that title already (then nothing changes, without a beep).
    void newSection();
    /// "Rename…": asks for a new title of the selected section; an existing title merges
    /// the two. Beeps when no section is selected or the prompt is cancelled.
    void renameSelected();
    /// "Color…": opens the colour panel on the selected row's section; beeps without a
    /// selection.
    void colorSelected();
    /// "Remove": the selected section (every section of its title) or the selected folder
    /// (from every section holding it), without asking. Nothing without a selection.
    void removeSelected();
    /// "▲" (-1) and "▼" (+1): the selected section, or the selected folder within its
    /// section, moves one place. Nothing without a selection or at the ends.
    void shiftSelected(int delta);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    FavoritesManager();
    ~FavoritesManager() override;

    /// The row of an index; nullptr for the root and an index out of range.
    const FavNode* nodeAt(const QModelIndex& index) const;
    /// The index of `node` in column 0, invalid when no row equals it.
    QModelIndex indexOf(const FavNode& node) const;
    /// Reads the rows again, then selects `kept` when it is still there.
    void reloadSelecting(const std::optional<FavNode>& kept);
    /// Reloads the rows keeping the selection, or selecting `select` when given, then
    /// refreshes every browser window: the end of every change.
    void changed(const std::optional<FavNode>& select = std::nullopt);

    QPointer<QWidget> m_window;
    QPointer<QTreeView> m_outline;
    std::vector<FavNode> m_heads;
    /// The folder rows per section row. Kept per row, not per title, so that a
    /// hand-edited file with two sections of one title shows each with its own folders.
    std::vector<std::vector<FavNode>> m_kids;
    std::map<std::string, double> m_hues;
    /// The buttons' targets: connections do not keep them alive.
    std::vector<ClosureTarget*> m_targets;
};
