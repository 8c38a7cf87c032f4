#pragma once

#include "tolvane/core/dir-node.h"
#include "tolvane/core/info-changed.h"
#include "tolvane/platform/ui/collection-view.h"
#include "tolvane/views/cards/icon-sec.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <chrono>
#include <optional>
#include <vector>

/// The layout answers of one icon-view section: item size, header height, insets and
/// spacings, from the section record alone. `next` is the following section, if any;
/// `itemSize` the view's item size; `width` the view's width.
CollectionSectionSpec iconSectionSpec(const IconSec& sec, const IconSec* next, QSizeF itemSize, double width);

/// The icon view's item size: (160, 116) while any info module is on, else (100, 90).
QSizeF iconItemSize();

/// Of the items an event would deselect in `view` (the icon view or a strip), those to
/// deselect: a Ctrl-click (left press or release) keeps the item under it selected.
QModelIndexList iconShouldDeselect(CollectionView& view, const QModelIndexList& proposed,
                                   const QMouseEvent* event);

/// The data and layout of a pane's icon view: the folder's items as one section, or at
/// the computer root the Downloads and drives cards, then the favorites sections. As a
/// model, the root's rows are the sections and their rows the items (one item for a
/// strip); icon tiles give their node's path under `PreviewKeyHandler::iconPathRole`.
/// Observes "tolvaneInfoChanged" for as long as it lives. Main thread.
class IconSource final : public QAbstractItemModel, public CollectionViewDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconSource)

public:
    /// The source of `rootNode`: its children in display order (read now, one level, when
    /// they are not loaded yet; none for a file) and the favorites sections as they are now.
    /// At the computer root, with Downloads cards on, the Downloads folders are read on a
    /// worker: the source waits up to `downloadsWait` for them, and when they take longer
    /// they join the sections when they land (the model is reset then), so a slow or
    /// hanging disk never holds the window.
    explicit IconSource(DirNodePtr rootNode, QObject* parent = nullptr);

    /// How long making a source at the computer root waits for its Downloads cards.
    static constexpr std::chrono::milliseconds downloadsWait{150};
    /// True while the Downloads cards are being read.
    bool readingDownloads() const { return !m_downloads.has_value() && m_downloadsWanted; }
    ~IconSource() override;

    const DirNodePtr& rootNode() const { return m_rootNode; }
    const std::vector<DirNodePtr>& items() const { return m_items; }
    const std::vector<DirNodePtr>& headers() const { return m_headers; }

    /// The collection view it serves; kept weakly.
    CollectionView* collection() const { return m_collection.data(); }
    void setCollection(CollectionView* view) { m_collection = view; }

    /// The item size of the view's tiles (`iconItemSize` when the source was made).
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(QSizeF size) { m_itemSize = size; }

    /// True at the computer root: the path "/", or a name equal to the computer's name.
    bool isRoot() const;
    /// The sections, built on first use and kept.
    const std::vector<IconSec>& secs() const;
    /// Makes the sections afresh, with the Downloads cards read so far.
    std::vector<IconSec> buildSections() const;

    /// The node of an item; nullptr for a section, a strip or an index beyond the nodes.
    DirNodePtr nodeAt(const QModelIndex& index) const;
    /// The kind of the items of section `sec`: its own (strip, rows, breakdown) when that
    /// kind is installed, else icon tiles.
    static QString itemKind(const IconSec& sec);

    /// The notification handler: the visible items show their info again; nothing while
    /// the view is gone or hidden.
    void infoChanged();

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // CollectionViewDelegate
    CollectionSectionSpec sectionSpec(const CollectionView& view, int section) const override;
    CollectionCell* cellFor(CollectionView& view, const QModelIndex& index) override;
    QWidget* headerFor(CollectionView& view, int section) override;
    /// Selecting a mount point moves the drive follower of the window's acting pane there.
    void didSelect(CollectionView& view, const QModelIndex& index) override;
    QModelIndexList shouldDeselect(CollectionView& view, const QModelIndexList& proposed,
                                   const QMouseEvent* event) override;

    /// One Downloads folder read for its card: the card title and the folder's items.
    struct DownloadsCard {
        std::string title;
        std::vector<DirNodePtr> nodes;
    };

private:
    const IconSec* secOf(const QModelIndex& index) const;
    /// Reads the Downloads cards on a worker and waits a moment for them.
    void readDownloads();
    /// The Downloads cards have landed after the wait: the sections are made again.
    void landDownloads(std::vector<DownloadsCard> cards);

    DirNodePtr m_rootNode;
    std::vector<DirNodePtr> m_items;
    std::vector<DirNodePtr> m_headers;
    mutable std::optional<std::vector<IconSec>> m_secs;
    std::optional<std::vector<DownloadsCard>> m_downloads;
    bool m_downloadsWanted = false;
    QPointer<CollectionView> m_collection;
    QSizeF m_itemSize;
    InfoChanged::Observation m_observation;
};
