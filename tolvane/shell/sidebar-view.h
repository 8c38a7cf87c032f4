#pragma once

#include "tolvane/core/sidebar-section.h"
#include "tolvane/shell/tolvane-window.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QTreeView>
#include <memory>
#include <string>
#include <vector>

/// The outline of the sidebar, with the context menus of its rows (`sidebarMenu`).
class SidebarOutlineView final : public QTreeView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidebarOutlineView)

public:
    explicit SidebarOutlineView(QWidget* parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    /// A right click opens the row's menu without choosing the row, which would navigate.
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
};

/// The sidebar of a browser window: a source-list outline with two groups, the user's
/// own folders and "Locations" (the computer and the volumes). It is the outline's
/// model; choosing a row opens it in the window, and the window keeps the selection on
/// the row of the folder it shows. Rebuilt from the file, the host name and the volume
/// list on every reload; nothing is cached. Main thread.
class SidebarView final : public QAbstractItemModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidebarView)

public:
    /// The sidebar of `window`, which it refers to without holding; the outline is made
    /// as a child of `parent`.
    SidebarView(TolvaneWindow* window, QWidget* parent);

    /// The view the window places (the outline scrolls itself).
    QWidget* scrollView() const { return m_outline; }
    SidebarOutlineView* outline() const { return m_outline; }
    const std::vector<SidebarSectionPtr>& sections() const { return m_sections; }
    /// True while the sidebar changes its own selection.
    bool isSyncing() const { return m_syncing; }

    /// Builds the sections again, expands them and selects the window's location.
    void reload();
    /// Selects the row of `path` (symbolic links resolved on both sides; "/" as it is)
    /// without navigating; no row matches: nothing is selected.
    void syncSelection(const std::string& path);

    /// The item of a row, or nullptr for a section row and an invalid index.
    SidebarItemPtr itemAt(const QModelIndex& index) const;
    /// The index of item `row` of section `section`.
    QModelIndex itemIndex(int section, int row) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void selectionChanged();

    QPointer<SidebarOutlineView> m_outline;
    std::weak_ptr<TolvaneWindow> m_window;
    std::vector<SidebarSectionPtr> m_sections;
    bool m_syncing = false;
};
