/*
 * Shows the sidebar's sections as a two-level Qt model in a tree view and turns a selected row
 * into navigation of the window. SidebarBuilder supplies the sections, SidebarView serves them
 * through indexes that carry only numbers, and SidebarOutlineView hands each row to the delegate
 * to draw. Selection runs both ways: a user's choice navigates, while syncSelection moves the
 * selection to a given location with m_syncing set, so that it does not navigate again. A reload
 * replaces all sections, then restores expansion and selection.
 */
#include "tolvane/shell/sidebar-view.h"

#include "tolvane/platform/paths.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/menus/menu-widget.h"
#include "tolvane/shell/sidebar-builder.h"
#include "tolvane/shell/sidebar-menu.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace {

constexpr int kRowHeight = 24;
constexpr int kMargin = 10; ///< between the sidebar's edge and its texts

/// Index ids: a section row has 0, an item row the number of its section plus one.
constexpr quintptr kSectionId = 0;

/// The rows of the sidebar: section titles in small bold secondary text, items in the
/// standard text, the selection as a rounded band.
class SidebarDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), kRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool section = index.internalId() == kSectionId;
        const QString text = index.data().toString();
        QRect cell = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (!section && (option.state & QStyle::State_Selected)) {
            const bool focused = option.state & QStyle::State_Active;
            QPainterPath band;
            // The band is measured from the widget, not the cell, so indentation does not shift
            // it: in a sidebar 240 wide it runs from 6 to 234, and in a row 24 high it is 22 high.
            // This needs option.widget to be set.
            band.addRoundedRect(QRectF(option.widget->rect().left() + 6, cell.top() + 1,
                                       option.widget->width() - 12, cell.height() - 2),
                                5, 5);
            painter->fillPath(band, focused ? uiAccentColor(0.28) : uiSeparatorColor());
        }
        // Made once: every row of every paint asks for one of the two.
        static const QFont sectionFont = uiSystemFont(11, QFont::Bold);
        static const QFont itemFont = uiSystemFont(13);
        const QFont& font = section ? sectionFont : itemFont;
        painter->setFont(font);
        painter->setPen(section ? uiSecondaryLabelColor() : uiLabelColor());
        // The item's label: 2 inside the cell's leading edge, 4 inside its trailing edge.
        const QRect label =
            section ? cell.adjusted(kMargin - cell.left() + option.widget->rect().left(), 0, -4, 0)
                    : cell.adjusted(2, 0, -4, 0);
        // A section's label is moved to kMargin from the widget's edge wherever its cell begins. A
        // cell at 0 gives 10 - 0 + 0 = 10; an item's cell at 14 gives a label at 16.
        const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, label.width());
        painter->drawText(label, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
        painter->restore();
    }
};

} // namespace

SidebarOutlineView::SidebarOutlineView(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // The user cannot fold a section; the expandAll calls in SidebarView are what open them.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    // The root is undecorated, so section rows are not indented and only the items move in, by 14.
    setIndentation(kMargin + 4);
    // The view may measure one row for all, which holds because the delegate's sizeHint gives
    // every row the same height.
    setUniformRowHeights(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setItemDelegate(new SidebarDelegate(this));
    // A source list: the window's own grey behind the rows rather than the white of a list.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    setPalette(colours);
}

void SidebarOutlineView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    // A source list has no disclosure marks and no row backgrounds: the delegate draws
    // the whole row, its selection band included.
    QStyleOptionViewItem cell = option;
    // The option's rectangle covers the whole row; visualRect gives the indented cell that the
    // delegate's label offsets count from.
    cell.rect = visualRect(index);
    cell.state.setFlag(QStyle::State_Selected, selectionModel()->isSelected(index));
    // Active follows the window and not the keyboard focus, so the band keeps its accent colour
    // while a pane of the active window has the focus.
    cell.state.setFlag(QStyle::State_Active, isActiveWindow());
    itemDelegateForIndex(index)->paint(painter, cell, index);
}

void SidebarOutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    const auto* sidebar = qobject_cast<const SidebarView*>(model());
    // Empty space below the rows gives an invalid index, for which sidebarMenu answers with no
    // menu.
    const std::optional<MenuModel> menu =
        sidebar ? sidebarMenu(*sidebar, indexAt(event->pos())) : std::nullopt;
    if (!menu)
        return;
    QMenu* shown = menuWidget(*menu, this);
    // popup returns at once while the menu is still open, so the menu has to delete itself when it
    // closes.
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(event->globalPos());
}

// A right press stops here because the base class would select the row, and selecting a row
// navigates the window. The context menu comes through its own event.
void SidebarOutlineView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void SidebarOutlineView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // The hairline that separates the sidebar from the panes.
    QPainter painter(viewport());
    // Drawn after the base class so that it lies over the rows and their bands, in the viewport's
    // last column: x 239 at a width of 240.
    painter.fillRect(QRect(viewport()->width() - 1, 0, 1, viewport()->height()), uiSeparatorColor());
}

// The window must already be owned by a shared pointer; otherwise the weak reference is empty and
// selecting a row does nothing.
SidebarView::SidebarView(TolvaneWindow* window, QWidget* parent)
    : QAbstractItemModel(parent), m_outline(new SidebarOutlineView(parent)),
      m_window(window->weak_from_this())
{
    // The sections are there before the view takes the model, and the selection is connected after
    // setModel, which creates the selection model.
    m_sections = SidebarBuilder::build();
    m_outline->setModel(this);
    m_outline->expandAll();
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
}

void SidebarView::reload()
{
    // A reset keeps the same model and selection model, so the constructor's connection stays
    // valid. It drops expansion and selection, which the lines after it bring back.
    beginResetModel();
    m_sections = SidebarBuilder::build();
    endResetModel();
    if (m_outline)
        m_outline->expandAll();
    if (const TolvaneWindowPtr window = m_window.lock())
        syncSelection(window->currentLocation());
}

void SidebarView::syncSelection(const std::string& path)
{
    if (!m_outline)
        return;
    // Both sides are compared with symbolic links resolved, so a row matches a location reached by
    // another path to the same folder.
    const std::string resolved = pathResolveSymlinks(path);
    // The selection signal arrives inside setCurrentIndex, so the flag must be set before that
    // call and cleared on both ways out. Left set, it would make later clicks do nothing.
    m_syncing = true;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const std::vector<SidebarItemPtr>& items = m_sections[s]->items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string& own = items[i]->path;
            if ((own == "/" ? own : pathResolveSymlinks(own)) != resolved)
                continue;
            // The first match in section order wins: a path that is both a stored folder and a
            // volume selects the stored folder's row.
            const QModelIndex row = itemIndex(static_cast<int>(s), static_cast<int>(i));
            m_outline->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
            m_syncing = false;
            return;
        }
    }
    // A location without a row leaves nothing selected, rather than the row of the previous one.
    m_outline->selectionModel()->clearSelection();
    m_syncing = false;
}

// Handles the user's choice. A cleared selection or a window that is gone leads nowhere.
void SidebarView::selectionChanged()
{
    if (m_syncing || !m_outline)
        return;
    const QModelIndexList selected = m_outline->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const SidebarItemPtr item = itemAt(selected.front());
    const TolvaneWindowPtr window = m_window.lock();
    if (item != nullptr && window != nullptr)
        window->navigateTo(item->path);
}

SidebarItemPtr SidebarView::itemAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == kSectionId)
        return nullptr;
    // An id of 2 with row 0 is the first item of the second section. Id 0 was turned away above,
    // as subtracting from it would wrap around.
    const std::size_t section = index.internalId() - 1;
    if (section >= m_sections.size() || index.row() >= static_cast<int>(m_sections[section]->items.size()))
        return nullptr;
    return m_sections[section]->items[static_cast<std::size_t>(index.row())];
}

// Packs the section into the id without a range check; callers pass positions they have already
// checked.
QModelIndex SidebarView::itemIndex(int section, int row) const
{
    return createIndex(row, 0, static_cast<quintptr>(section) + 1);
}

QModelIndex SidebarView::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, kSectionId);
    // The parent is a section here, since rowCount gives 0 below an item, so its row is the
    // section's number.
    return itemIndex(parent.row(), row);
}

QModelIndex SidebarView::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kSectionId)
        return {};
    // Undoes itemIndex: an item with id 3 belongs to the section in row 2.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kSectionId);
}

int SidebarView::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(m_sections.size());
    // Items have no children, which ends the tree at two levels.
    if (parent.internalId() != kSectionId || parent.row() >= static_cast<int>(m_sections.size()))
        return 0;
    return static_cast<int>(m_sections[static_cast<std::size_t>(parent.row())]->items.size());
}

int SidebarView::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant SidebarView::data(const QModelIndex& index, int role) const
{
    // Only the text is served; fonts and colours come from the delegate.
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    if (index.internalId() == kSectionId)
        return QString::fromStdString(m_sections[static_cast<std::size_t>(index.row())]->title);
    const SidebarItemPtr item = itemAt(index);
    return item != nullptr ? QString::fromStdString(item->name) : QVariant();
}

Qt::ItemFlags SidebarView::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Only items can be selected; section rows are headings.
    return index.internalId() == kSectionId ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
