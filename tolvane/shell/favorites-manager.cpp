/*
 * Serves the favorites outline as its own item model, from a copy of the favorites file held in
 * memory. A button handler reads the selected row, applies one of the file's edit operations, and
 * ends in a reload that rebuilds the rows from the file and looks the selection up again. The
 * selection travels through an edit as a FavNode value, because resetting the model invalidates
 * the indexes the view held. Choosing a colour is the exception: it is handed to the context
 * actions and no reload follows here.
 */
#include "tolvane/shell/favorites-manager.h"

#include "tolvane/core/config-text.h"
#include "tolvane/core/menu-payload.h"
#include "tolvane/core/pinned-file.h"
#include "tolvane/core/pinned-hues.h"
#include "tolvane/platform/paths.h"
#include "tolvane/platform/ui/ui-alert.h"
#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/platform/ui/ui-window.h"
#include "tolvane/shell/app-delegate.h"
#include "tolvane/shell/browser-frame.h"
#include "tolvane/shell/context-actions.h"
#include "tolvane/shell/menus/closure-target.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

namespace {

/// The internal id of a section row; a folder row carries its section row's index + 1.
constexpr quintptr kSectionId = 0;

enum Column { nameColumn = 0, pathColumn = 1, columnCount = 2 };

/// The height of a row: the 12-pixel text with room above and below, as an outline's
/// rows have on the desktop.
constexpr int kRowHeight = 20;
/// The width of the two arrow buttons, which need no more than their one character.
constexpr int kArrowButtonWidth = 36;

FavoritesManager* s_shared = nullptr;

} // namespace

// Making the instance also registers its deletion. The pointer is cleared there, so a call after
// teardown would build a new manager instead of returning a deleted one.
FavoritesManager& FavoritesManager::shared()
{
    if (s_shared == nullptr) {
        s_shared = new FavoritesManager;
        // Its window must not outlive the windowing system.
        uiAppAtTeardown([] {
            delete s_shared;
            s_shared = nullptr;
        });
    }
    return *s_shared;
}

// The outline is made here rather than in build(), so that reload() and selected() work before
// there is a window. The model has to be set first: it gives the view the selection model that
// selected() reads, and the header has no sections to resize until a model reports columns. The
// path column also stretches, being the last one.
FavoritesManager::FavoritesManager()
{
    m_outline = new QTreeView;
    m_outline->setModel(this);
    m_outline->setTextElideMode(Qt::ElideMiddle);
    m_outline->setSelectionMode(QAbstractItemView::SingleSelection);
    m_outline->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outline->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_outline->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_outline->header()->setStretchLastSection(true);
    m_outline->header()->resizeSection(nameColumn, 200);
    m_outline->header()->resizeSection(pathColumn, 330);
}

FavoritesManager::~FavoritesManager()
{
    // The outline lives in the window once built; before that it is on its own.
    delete m_window.data();
    // Once build() has run, the outline is a child of the window and the delete above takes it
    // along. The QPointer is then null and this delete does nothing.
    delete m_outline.data();
}

void FavoritesManager::show()
{
    // The window must exist before it can be ordered to the front. Reloading on each show picks up
    // edits made to the file by other means since the last time.
    build();
    reload();
    uiWindowOrderFront(m_window, BrowserFrame::bringsToFront());
}

void FavoritesManager::build()
{
    if (m_window)
        return;
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // Makes one button and its click target. The manager is the target's parent and so owns it,
    // while the button gets its parent only when the row of buttons joins the window's layout.
    // Auto-default is off because in a dialog the Enter key would otherwise press a button. The
    // button is returned so that the arrows can be narrowed.
    const auto button = [this, buttons](const QString& title,
                                        std::function<void()> operation) -> QPushButton* {
        auto* target = new ClosureTarget([operation = std::move(operation)](QObject*) { operation(); }, this);
        m_targets.push_back(target);
        auto* pushButton = new QPushButton(title);
        pushButton->setAutoDefault(false);
        connect(pushButton, &QPushButton::clicked, target, &ClosureTarget::fire);
        buttons->addWidget(pushButton);
        return pushButton;
    };
    button(QStringLiteral("Add Folder\u2026"), [this] { addFolders(); });
    button(QStringLiteral("New Section\u2026"), [this] { newSection(); });
    button(QStringLiteral("Rename\u2026"), [this] { renameSelected(); });
    button(QStringLiteral("Color\u2026"), [this] { colorSelected(); });
    button(QStringLiteral("Remove"), [this] { removeSelected(); });
    button(QStringLiteral("\u25B2"), [this] { shiftSelected(-1); })->setFixedWidth(kArrowButtonWidth);
    button(QStringLiteral("\u25BC"), [this] { shiftSelected(+1); })->setFixedWidth(kArrowButtonWidth);
    buttons->addStretch(1);

    m_window = uiWindowMake(QStringLiteral("Manage Favorites"), QSize(600, 440), true);
    auto* stack = new QVBoxLayout(m_window);
    stack->setSpacing(10);
    stack->setContentsMargins(12, 12, 12, 12);
    // Adding the outline to the window's layout makes it a child of the window, which owns it from
    // here on; the destructor relies on this.
    stack->addWidget(m_outline, 1);
    stack->addLayout(buttons);
}

void FavoritesManager::reload()
{
    // The selection is copied out before the reload starts, since the model reset clears it.
    reloadSelecting(selected());
}

void FavoritesManager::reloadSelecting(const std::optional<FavNode>& kept)
{
    const std::vector<PinnedSec> secs = pinnedRead().secs;

    // The rows may change only between the begin and end calls. The reset makes the view drop its
    // indexes, its selection and which rows were expanded, which is why the expanding and
    // selecting come after it.
    beginResetModel();
    m_hues = pinnedAssignHues(secs);
    m_heads.clear();
    m_kids.clear();
    for (const PinnedSec& sec : secs) {
        m_heads.push_back(FavNode{sec.title, std::nullopt, sec.title});
        // A section without folders gets an empty list too, so m_kids[i] belongs to m_heads[i] for
        // each i. The reference holds for this pass only, as the next emplace_back may move the
        // lists. A path stored as "~/Music" in section "Work" becomes a row titled "Music", with
        // the expanded path and the section "Work".
        std::vector<FavNode>& kids = m_kids.emplace_back();
        for (const std::string& stored : sec.paths)
            kids.push_back(FavNode{pathLastComponent(stored), pathExpandTilde(stored), sec.title});
    }
    endResetModel();

    m_outline->expandAll();
    // Making the row current also selects it in this selection mode. When the row has gone from
    // the file, nothing is selected.
    if (kept)
        if (const QModelIndex again = indexOf(*kept); again.isValid())
            m_outline->setCurrentIndex(again);
}

std::optional<FavNode> FavoritesManager::selected() const
{
    // The view selects whole rows, one at a time, so this list has at most one entry. The node is
    // returned as a copy because the next reload discards the one it points to.
    const QModelIndexList rows = m_outline->selectionModel()->selectedRows(nameColumn);
    if (rows.isEmpty())
        return std::nullopt;
    const FavNode* node = nodeAt(rows.front());
    return node != nullptr ? std::optional<FavNode>(*node) : std::nullopt;
}

void FavoritesManager::changed(const std::optional<FavNode>& select)
{
    // The file has changed by now but the rows have not, so selected() still gives the row that
    // was chosen before the edit.
    reloadSelecting(select ? select : selected());
    tolvaneRefreshAll();
}

// --- The buttons -----------------------------------------------------------------------

void FavoritesManager::addFolders()
{
    const std::optional<std::vector<std::string>> chosen =
        uiChooseFolders(QStringLiteral("Add to Favorites"));
    if (!chosen)
        return;
    // The selection as it stands once the chooser has closed.
    const std::optional<FavNode> row = selected();
    // A folder row counts as its section, so new folders land in the same section as the selected
    // one.
    const std::string section = row ? row->section : std::string("Favorites");
    // The outline and the browser windows are refreshed once after the loop, not once per folder.
    for (const std::string& folder : *chosen)
        pinnedAdd(folder, section);
    changed();
}

void FavoritesManager::newSection()
{
    const std::optional<std::string> name = ctxPrompt("New Section", "Section name:", "");
    if (!name)
        return;
    // A taken title adds nothing and is no refusal worth a beep.
    pinnedAddSection(*name);
    changed();
}

void FavoritesManager::renameSelected()
{
    const std::optional<FavNode> row = selected();
    // Only a rename that was carried out returns early. No selection, a folder row and a cancelled
    // prompt all fall through to the beep.
    if (row && row->isSection()) {
        if (const std::optional<std::string> name = ctxPrompt("Rename Section", "New name:", row->title)) {
            pinnedRenameSection(row->title, *name);
            // The renamed section stays selected under the title the file stores.
            const std::string title = configQuotable(*name);
            // The old title can no longer be found in the file, so the new row is spelled out. It
            // must have the shape reloadSelecting gives a section row, with no path and the title
            // repeated as the section, or the comparison would fail.
            changed(FavNode{title, std::nullopt, title});
            return;
        }
    }
    uiBeep();
}

void FavoritesManager::colorSelected()
{
    const std::optional<FavNode> row = selected();
    if (!row) {
        uiBeep();
        return;
    }
    // The payload names the row's section, so a folder row colours the section it is in.
    const MenuPayload payload(std::string(), row->section, 0, std::nullopt);
    ContextActions::shared().sectionColorCustom(&payload);
}

void FavoritesManager::removeSelected()
{
    const std::optional<FavNode> row = selected();
    if (!row)
        return;
    if (row->isSection())
        pinnedRemoveSection(row->title);
    else
        pinnedRemove(*row->path);
    changed();
}

void FavoritesManager::shiftSelected(int delta)
{
    const std::optional<FavNode> row = selected();
    if (!row)
        return;
    // A FavNode holds no position, so the reload finds the row at its new place and repeated
    // clicks keep moving the same one.
    if (row->isSection())
        pinnedShiftSection(row->title, delta);
    else
        pinnedShift(*row->path, delta);
    changed();
}

// --- The outline's model ---------------------------------------------------------------

const FavNode* FavoritesManager::nodeAt(const QModelIndex& index) const
{
    // A null result for a stale or foreign position is what data() and flags() test for. An
    // internal id of 3 with row 1 means m_kids[2][1].
    if (!index.isValid())
        return nullptr;
    const auto row = static_cast<std::size_t>(index.row());
    if (index.internalId() == kSectionId)
        return row < m_heads.size() ? &m_heads[row] : nullptr;
    const std::size_t head = index.internalId() - 1;
    if (head >= m_kids.size() || row >= m_kids[head].size())
        return nullptr;
    return &m_kids[head][row];
}

// Searches in file order, each section before its folders, so the first of several equal rows
// wins. The section is part of the comparison, which keeps one folder listed in two sections
// apart.
QModelIndex FavoritesManager::indexOf(const FavNode& node) const
{
    for (std::size_t head = 0; head < m_heads.size(); ++head) {
        if (m_heads[head] == node)
            return createIndex(static_cast<int>(head), nameColumn, kSectionId);
        for (std::size_t row = 0; row < m_kids[head].size(); ++row)
            if (m_kids[head][row] == node)
                return createIndex(static_cast<int>(row), nameColumn, static_cast<quintptr>(head + 1));
    }
    return {};
}

QModelIndex FavoritesManager::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks against rowCount and columnCount, so nothing is made beneath a folder row.
    // Folders of section row 0 get the id 1, which leaves 0 free to mark sections.
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, kSectionId);
    return createIndex(row, column, static_cast<quintptr>(parent.row() + 1));
}

QModelIndex FavoritesManager::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kSectionId)
        return {};
    // Undoes the + 1 of index(): the id 3 leads to section row 2. The parent is given in column 0,
    // the only column in which rowCount reports children.
    return createIndex(static_cast<int>(child.internalId() - 1), nameColumn, kSectionId);
}

int FavoritesManager::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(m_heads.size());
    // Folder rows have no children; a section row has its folders.
    if (parent.internalId() != kSectionId || parent.column() != nameColumn)
        return 0;
    const auto head = static_cast<std::size_t>(parent.row());
    return head < m_kids.size() ? static_cast<int>(m_kids[head].size()) : 0;
}

int FavoritesManager::columnCount(const QModelIndex&) const
{
    // The qualifier is needed, since the plain name would mean this method.
    return Column::columnCount;
}

QVariant FavoritesManager::data(const QModelIndex& index, int role) const
{
    const FavNode* node = nodeAt(index);
    if (node == nullptr)
        return {};
    const bool path = index.column() == pathColumn;
    switch (role) {
    case Qt::DisplayRole:
        if (path)
            return node->path ? QString::fromStdString(*node->path) : QString();
        return QString::fromStdString(node->title);
    case Qt::FontRole:
        return uiSystemFont(12, node->isSection() && !path ? QFont::Bold : QFont::Normal);
    case Qt::SizeHintRole: {
        // Text and font are asked from this same method, so the width fits what is drawn. A name
        // 60 pixels wide gives a hint of 68 by 20.
        const QString text = data(index, Qt::DisplayRole).toString();
        const QFontMetrics metrics(data(index, Qt::FontRole).value<QFont>());
        return QSize(metrics.horizontalAdvance(text) + 8, kRowHeight);
    }
    case Qt::ForegroundRole: {
        if (path)
            return uiSecondaryLabelColor();
        if (!node->isSection())
            return uiLabelColor();
        // Hues are kept by title, so two sections of one title share a colour.
        const auto hue = m_hues.find(node->title);
        return hue != m_hues.end() ? uiHueColor(hue->second, 0.75, 0.62) : uiSecondaryLabelColor();
    }
    default:
        return {};
    }
}

QVariant FavoritesManager::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == nameColumn)
        return QStringLiteral("Name");
    if (section == pathColumn)
        return QStringLiteral("Path");
    return {};
}

Qt::ItemFlags FavoritesManager::flags(const QModelIndex& index) const
{
    if (nodeAt(index) == nullptr)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Tells the view that it need not ask for children here, in agreement with rowCount.
    if (index.internalId() != kSectionId)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}
