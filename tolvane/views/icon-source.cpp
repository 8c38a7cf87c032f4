/*
 * Turns one folder node into the section records of an icon view and serves them both as a
 * two-level item model and as the view's layout and cell delegate. The constructor gathers the
 * items, the favorites and, at the root, the Downloads folders; the first call that needs a
 * section then builds the records, and the model and delegate methods read that one kept list. The
 * item kind of a section decides its row count, cell size and cell class alike. The list is
 * dropped only inside a model reset, when the Downloads cards come in late.
 */
#include "tolvane/views/icon-source.h"

#include "tolvane/core/drive-space.h"
#include "tolvane/core/info-module.h"
#include "tolvane/core/pinned-nodes.h"
#include "tolvane/core/scanner.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/dispatch.h"
#include "tolvane/platform/host-name.h"
#include "tolvane/shell/preview-key-handler.h"
#include "tolvane/shell/tolvane-window.h"
#include "tolvane/views/cards/card-pipeline.h"
#include "tolvane/views/icon-kinds.h"
#include "tolvane/views/icon-open.h"

#include <QMouseEvent>
#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

// Sections are the root's rows, with internal id 0; items carry their section + 1.
constexpr quintptr kSectionId = 0;

// `what` must not be empty: an empty string is found at any position, and the loop would not end.
std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    // The search goes on behind the inserted text, so a folder itself named "{folder}" is put in
    // once instead of being matched again forever.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

// --- Layout answers ------------------------------------------------------------------------

QSizeF iconItemSize()
{
    return InfoModules::enabled().empty() ? QSizeF(100, 90) : QSizeF(160, 116);
}

CollectionSectionSpec iconSectionSpec(const IconSec& sec, const IconSec* next, QSizeF itemSize, double width)
{
    const double w = itemSize.width();
    const double h = itemSize.height();
    // The 56 are the left and right insets of 28 set below: a view 800 wide gives rows of 744, one
    // narrower than 256 still gets 200.
    const double full = std::max(width - 56, 200.0);
    const QString kind = IconSource::itemKind(sec);
    CollectionSectionSpec spec;
    // `itemSize` is meant for icons of 48, and other icon sizes shift it by the difference: at 100
    // × 90 with icons of 64, a tile is max(100, 116) = 116 wide and 90 + 16 = 106 high, a strip 14
    // higher. A breakdown tile with 3 legend rows is 68 + 14 × 4 = 124 high.
    if (kind == IconKinds::breakdownCell)
        spec.itemSize = QSizeF(sec.tileWidth, 68 + 14 * (static_cast<double>(sec.legendRows) + 1));
    else if (kind == IconKinds::listRowCell)
        spec.itemSize = QSizeF(full, 24);
    else if (kind == IconKinds::stripCell)
        spec.itemSize = QSizeF(full, h + sec.iconSize - 48 + 14);
    else
        spec.itemSize = QSizeF(std::max(w, sec.iconSize + 52), h + sec.iconSize - 48);
    // Absent lines take no space: a first section with a top space of 12, a group line and a title
    // gets 12 + 44 + 32 = 88.
    spec.headerHeight =
        sec.topPad + (sec.group.empty() ? 0 : 44) + (!sec.title.empty() || sec.showAll ? 32 : 0);
    const bool list = kind == IconKinds::listRowCell;
    // Sections on the same card stay 12 apart. The last one of a card gets 36, of which the
    // background covers 12, leaving 24 free below the card.
    const double bottom = next != nullptr && next->card == sec.card ? 12 : 36;
    spec.insets = QMarginsF(28, list ? 2 : 4, 28, bottom);
    spec.lineSpacing = list ? 0 : 10;
    spec.itemSpacing = 10;
    return spec;
}

QModelIndexList iconShouldDeselect(CollectionView& view, const QModelIndexList& proposed,
                                   const QMouseEvent* event)
{
    if (event == nullptr || !event->modifiers().testFlag(Qt::ControlModifier) ||
        event->button() != Qt::LeftButton)
        return proposed;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return proposed;
    const QModelIndex under = view.indexAt(event->position().toPoint());
    if (!under.isValid())
        return proposed;
    // If a Ctrl-click on one item would deselect it and another, just the other is returned. When
    // the clicked item was not proposed, the list stays as it was.
    QModelIndexList kept = proposed;
    kept.removeAll(under);
    return kept;
}

// --- The source -------------------------------------------------------------------------------

IconSource::IconSource(DirNodePtr rootNode, QObject* parent)
    : QAbstractItemModel(parent), m_rootNode(std::move(rootNode)), m_headers(pinnedNodes()),
      m_itemSize(iconItemSize())
{
    DirNode& node = *m_rootNode;
    if (!node.childrenLoaded && node.isDir) {
        // A pane's folder arrives read; a folder handed in unread is read here, one level.
        const DirNodePtr read = Scanner::scan(node.path, 1);
        // The result goes into the node that was handed in, so another source made for the same
        // node finds it loaded and does not read the folder again.
        node.children = read->children;
        node.childrenOrder = read->childrenOrder;
        node.childrenLoaded = true;
    }
    if (node.childrenLoaded)
        m_items = sortedChildren(node);
    // The callback captures `this`, so the observation must not outlive the source. It is the last
    // member declared and thus the first destroyed, before the view pointer that the callback
    // uses.
    m_observation = InfoChanged::observe([this] { infoChanged(); });
    if (isRoot() && Settings::current()->showDownloads)
        readDownloads();
}

// A read that ends within the wait fills `m_downloads` before any section is built, so the view
// starts complete. A slower one comes in through `landDownloads`.
void IconSource::readDownloads()
{
    // The worker fills `state`; whichever comes first takes the cards: the wait below, or
    // the main-queue task that follows the read.
    struct State {
        // Guards the three fields `ready`, `taken` and `cards`, which the worker and the main
        // thread share.
        std::mutex mutex;
        std::condition_variable done;
        bool ready = false;
        bool taken = false;
        std::vector<DownloadsCard> cards;
    };
    m_downloadsWanted = true;
    // Shared ownership, because the worker may still be reading after the wait has ended and even
    // after the source is gone.
    auto state = std::make_shared<State>();
    QPointer<IconSource> self(this);
    Dispatch::globalAsync(QoS::userInitiated, [state, self]() mutable {
        // Filled without the mutex: a wait that times out must lock it again before returning, so
        // scanning under the lock would hold the main thread for as long as the disk takes.
        std::vector<DownloadsCard> cards;
        for (const std::string& path : downloadsFolders())
            cards.push_back({downloadsTitle(path), Scanner::scan(path, 1)->children});
        {
            const std::lock_guard lock(state->mutex);
            state->cards = std::move(cards);
            state->ready = true;
        }
        state->done.notify_all();
        Dispatch::mainAsync([state, self] {
            std::vector<DownloadsCard> landed;
            {
                const std::lock_guard lock(state->mutex);
                // This runs on the main thread, where the source lives, so the source cannot go
                // between this test and the call below.
                if (state->taken || self == nullptr)
                    return;
                state->taken = true;
                landed = std::move(state->cards);
            }
            self->landDownloads(std::move(landed));
        });
    });
    std::unique_lock lock(state->mutex);
    // The condition is checked before sleeping too, so a read that is already done is not missed.
    // The lock is held again on return, which makes setting `taken` here exclusive with the
    // main-queue task. On a timeout `m_downloads` stays without a value and `readingDownloads`
    // stays true.
    if (state->done.wait_for(lock, downloadsWait, [&] { return state->ready; })) {
        state->taken = true;
        m_downloads = std::move(state->cards);
    }
}

void IconSource::landDownloads(std::vector<DownloadsCard> cards)
{
    m_downloads = std::move(cards);
    // Without a section list no rows have been given out yet, and the first call of `secs` will
    // include the cards.
    if (!m_secs)
        return;
    // The list is dropped between the two reset calls, so rows asked for after the reset come from
    // a fresh build. Pointers and references into the old list end here.
    beginResetModel();
    m_secs.reset();
    endResetModel();
}

IconSource::~IconSource() = default;

bool IconSource::isRoot() const
{
    return m_rootNode->path == "/" || m_rootNode->name == hostPrettyName();
}

// The reference stays valid until `landDownloads` drops the list; do not keep it across a return
// to the event loop.
const std::vector<IconSec>& IconSource::secs() const
{
    if (!m_secs)
        m_secs = buildSections();
    return *m_secs;
}

std::vector<IconSec> IconSource::buildSections() const
{
    const auto settings = Settings::current();
    std::vector<IconSec> secs;
    // The running card number. With two Downloads folders they are given 0 and 1, the drives 2,
    // and all favorites sections share 3, so they form one run with one background.
    int cards = 0;
    if (isRoot() && settings->showDownloads && m_downloads) {
        for (const DownloadsCard& folder : *m_downloads) {
            std::vector<IconSec> card = cardSections(
                CardCtx{cardKey(folder.title), folder.title, folder.nodes, cards, "files", true});
            secs.insert(secs.end(), std::make_move_iterator(card.begin()),
                        std::make_move_iterator(card.end()));
            ++cards;
        }
    }
    if (isRoot()) {
        std::vector<IconSec> card =
            cardSections(CardCtx{"drives", settings->drivesTitle, m_items, cards, "drives", false});
        secs.insert(secs.end(), std::make_move_iterator(card.begin()), std::make_move_iterator(card.end()));
    } else {
        IconSec folder;
        folder.card = cards;
        folder.group = replaced(settings->itemsTitle, "{folder}", m_rootNode->name);
        // An empty title setting falls back to the folder's name.
        if (folder.group.empty())
            folder.group = m_rootNode->name;
        folder.nodes = m_items;
        secs.push_back(std::move(folder));
    }
    for (std::size_t j = 0; j < m_headers.size(); ++j) {
        const DirNode& header = *m_headers[j];
        IconSec favorites;
        favorites.card = cards + 1;
        // One group line heads the whole run of favorites; the later sections have none and their
        // headers are 44 lower in height.
        favorites.group = j == 0 ? settings->favoritesTitle : std::string();
        favorites.title = header.name;
        favorites.hue = header.hue;
        favorites.nodes = header.children;
        favorites.pinned = header.name;
        secs.push_back(std::move(favorites));
    }
    // Set once the list is complete, since which section comes first depends on the settings and
    // on the Downloads cards.
    if (!secs.empty())
        secs.front().topPad = 12;
    return secs;
}

const IconSec* IconSource::secOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    // An item with internal id 3 belongs to section 2. The range check below turns an index beyond
    // the present list into nullptr.
    const int section =
        index.internalId() == kSectionId ? index.row() : static_cast<int>(index.internalId()) - 1;
    const std::vector<IconSec>& all = secs();
    return section >= 0 && section < static_cast<int>(all.size()) ? &all[static_cast<std::size_t>(section)]
                                                                  : nullptr;
}

DirNodePtr IconSource::nodeAt(const QModelIndex& index) const
{
    const IconSec* sec = secOf(index);
    // A strip's single item stands for all nodes of its section, so it has no node of its own.
    if (sec == nullptr || index.internalId() == kSectionId || itemKind(*sec) == IconKinds::stripCell)
        return nullptr;
    const auto item = static_cast<std::size_t>(index.row());
    return item < sec->nodes.size() ? sec->nodes[item] : nullptr;
}

// The first flag set wins, in the order strip, rows, breakdown. Layout, row count and cells all
// ask here, so a strip whose kind is not installed consistently becomes one tile per node.
QString IconSource::itemKind(const IconSec& sec)
{
    const auto installed = [](const QString& kind) {
        return IconKinds::hasCell(kind) ? kind : QString(IconKinds::iconCell);
    };
    if (sec.strip)
        return installed(IconKinds::stripCell);
    if (sec.list)
        return installed(IconKinds::listRowCell);
    if (sec.breakdown)
        return installed(IconKinds::breakdownCell);
    return IconKinds::iconCell;
}

// Only the contents are refreshed: `m_itemSize` and the sections stay, even if the change would
// give another `iconItemSize`.
void IconSource::infoChanged()
{
    CollectionView* view = m_collection.data();
    if (view == nullptr || !view->isVisible())
        return;
    view->refreshVisible();
}

// --- Model ---------------------------------------------------------------------------------

QModelIndex IconSource::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, kSectionId);
    // The parent's row plus one keeps 0 free for sections: items of section 2 carry 3. Items have
    // no rows of their own, so the range check above has already refused them as parents.
    return createIndex(row, 0, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex IconSource::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kSectionId)
        return {};
    return createIndex(static_cast<int>(child.internalId()) - 1, 0, kSectionId);
}

int IconSource::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(secs().size());
    if (parent.internalId() != kSectionId)
        return 0;
    const IconSec* sec = secOf(parent);
    if (sec == nullptr)
        return 0;
    return itemKind(*sec) == IconKinds::stripCell ? 1 : static_cast<int>(sec->nodes.size());
}

int IconSource::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant IconSource::data(const QModelIndex& index, int role) const
{
    const IconSec* sec = secOf(index);
    if (sec == nullptr)
        return {};
    if (index.internalId() == kSectionId)
        return role == Qt::DisplayRole
                   ? QVariant(QString::fromStdString(sec->title.empty() ? sec->group : sec->title))
                   : QVariant();
    // Strip items have no node and therefore give no data for any role.
    const DirNodePtr node = nodeAt(index);
    if (node == nullptr)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(node->name);
    case Qt::ToolTipRole:
        return QString::fromStdString(node->path);
    case PreviewKeyHandler::iconPathRole:
        // Only a tile shows one item of its own.
        if (itemKind(*sec) != IconKinds::iconCell)
            return {};
        // Given as bytes, because a path need not be valid UTF-8 and a QString could not give such
        // a path back unchanged.
        return QByteArray::fromStdString(node->path);
    default:
        return {};
    }
}

Qt::ItemFlags IconSource::flags(const QModelIndex& index) const
{
    // Sections are enabled but not selectable.
    if (!index.isValid() || index.internalId() == kSectionId)
        return Qt::ItemIsEnabled;
    // A strip without tiles holds nothing to select: the keyboard passes over it.
    if (const IconSec* sec = secOf(index);
        sec != nullptr && itemKind(*sec) == IconKinds::stripCell && sec->nodes.empty())
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// --- Delegate ------------------------------------------------------------------------------

CollectionSectionSpec IconSource::sectionSpec(const CollectionView& view, int section) const
{
    const std::vector<IconSec>& all = secs();
    // Not range-checked: `section` must be a row of the present section list.
    const auto at = static_cast<std::size_t>(section);
    return iconSectionSpec(all[at], at + 1 < all.size() ? &all[at + 1] : nullptr, m_itemSize,
                           view.layoutExtent());
}

CollectionCell* IconSource::cellFor(CollectionView& view, const QModelIndex& index)
{
    const IconSec* sec = secOf(index);
    if (sec == nullptr)
        return nullptr;
    CollectionCell* cell = view.dequeueCell(itemKind(*sec));
    // The context refers to the section in the kept list without copying it, so it must not be
    // stored beyond this call.
    if (cell != nullptr)
        IconKinds::configureCell(*cell, IconKinds::ItemContext{*sec, index.row(), m_itemSize});
    return cell;
}

QWidget* IconSource::headerFor(CollectionView& view, int section)
{
    const IconSec& sec = secs()[static_cast<std::size_t>(section)];
    // The presence of a card key, not the item kind, chooses the header.
    const QString kind = sec.cardKey ? QString(IconKinds::cardHeader) : QString(IconKinds::sectionHeader);
    QWidget* header = view.dequeueHeader(kind);
    if (header != nullptr)
        IconKinds::configureHeader(kind, *header, sec);
    return header;
}

void IconSource::didSelect(CollectionView& view, const QModelIndex& index)
{
    TolvaneWindow* window = iconWindowOf(&view);
    const DirNodePtr node = nodeAt(index);
    if (window == nullptr || node == nullptr)
        return;
    // Selecting an ordinary folder or file ends here; the follower moves only for paths that have
    // a drive space record.
    if (!driveSpace(node->path))
        return;
    TolvaneWindow* pane = window->routed() != nullptr ? window->routed() : window;
    if (const TolvaneWindowPtr follower = pane->driveFollower())
        follower->navigateLocal(node->path);
}

QModelIndexList IconSource::shouldDeselect(CollectionView& view, const QModelIndexList& proposed,
                                           const QMouseEvent* event)
{
    return iconShouldDeselect(view, proposed, event);
}
