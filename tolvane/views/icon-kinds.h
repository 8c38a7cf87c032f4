#pragma once

#include "tolvane/views/cards/icon-sec.h"

#include <QLatin1String>
#include <QSizeF>
#include <QString>
#include <functional>

class CollectionCell;
class CollectionView;
class QWidget;

/// The kinds of items and headers of the icon view and of its strips, each with the
/// function that makes one and the function that shows a section's data in it. Every
/// kind registers itself from its own source file (`IconKinds::Registrar`); the icon view
/// and each strip register all of them on their collection views. The names are constant
/// expressions, so registrars in other files may use them during start-up. Main thread.
namespace IconKinds {

inline constexpr QLatin1String iconCell("IconCell");
inline constexpr QLatin1String listRowCell("ListRowCell");
inline constexpr QLatin1String stripCell("IconStripCell");
inline constexpr QLatin1String breakdownCell("DriveBreakdownCell");
inline constexpr QLatin1String sectionHeader("IconSectionHeader");
inline constexpr QLatin1String cardHeader("IconCardHeader");

/// What an item is shown from: its section, its index there and the icon view's item
/// size, (160, 116) with info modules and (100, 90) without.
struct ItemContext {
    const IconSec& sec;
    int item = 0;
    QSizeF itemSize;
};

/// Shows the item of `context` in `cell`, a cell of the kind.
using CellConfigure = std::function<void(CollectionCell& cell, const ItemContext& context)>;
/// Shows section `sec` in `header`, a header of the kind.
using HeaderConfigure = std::function<void(QWidget& header, const IconSec& sec)>;

/// Installs an item kind, replacing an earlier one of the same name.
void setCell(const QString& kind, std::function<CollectionCell*()> make, CellConfigure configure);
/// Installs a header kind, replacing an earlier one of the same name.
void setHeader(const QString& kind, std::function<QWidget*()> make, HeaderConfigure configure);

/// True when the item kind is installed.
bool hasCell(const QString& kind);

/// Registers every installed kind on `view`.
void registerAll(CollectionView& view);

/// Shows the item of `context` in `cell` through its kind's configure function.
void configureCell(CollectionCell& cell, const ItemContext& context);
/// Shows `sec` in `header` through the configure function of the header's kind.
void configureHeader(const QString& kind, QWidget& header, const IconSec& sec);

/// Installs a kind from a static object in the kind's own source file.
struct Registrar {
    Registrar(const QString& kind, std::function<CollectionCell*()> make, CellConfigure configure)
    {
        setCell(kind, std::move(make), std::move(configure));
    }
    Registrar(const QString& kind, std::function<QWidget*()> make, HeaderConfigure configure)
    {
        setHeader(kind, std::move(make), std::move(configure));
    }
};

} // namespace IconKinds
