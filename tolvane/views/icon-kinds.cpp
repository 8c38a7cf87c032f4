/*
 * Keeps two tables keyed by kind name, one for items and one for headers, each entry pairing a
 * maker with a function that fills in the data. Registrars fill them during start-up,
 * `registerAll` then hands the makers to a collection view, and the configure functions look a
 * kind up again whenever something is shown. A kind installed after `registerAll` reaches that
 * view only through another call.
 */
#include "tolvane/views/icon-kinds.h"

#include "tolvane/platform/ui/collection-view.h"

#include <map>

namespace {

struct CellKind {
    std::function<CollectionCell*()> make;
    IconKinds::CellConfigure configure;
};

struct HeaderKind {
    std::function<QWidget*()> make;
    IconKinds::HeaderConfigure configure;
};

// A function-local static is built on first use, so a registrar in another source file finds the
// map ready whatever order static objects start in.
std::map<QString, CellKind>& cellKinds()
{
    static std::map<QString, CellKind> s_kinds;
    return s_kinds;
}

std::map<QString, HeaderKind>& headerKinds()
{
    static std::map<QString, HeaderKind> s_kinds;
    return s_kinds;
}

} // namespace

namespace IconKinds {

void setCell(const QString& kind, std::function<CollectionCell*()> make, CellConfigure configure)
{
    cellKinds()[kind] = CellKind{std::move(make), std::move(configure)};
}

void setHeader(const QString& kind, std::function<QWidget*()> make, HeaderConfigure configure)
{
    headerKinds()[kind] = HeaderKind{std::move(make), std::move(configure)};
}

bool hasCell(const QString& kind)
{
    return cellKinds().count(kind) != 0;
}

void registerAll(CollectionView& view)
{
    for (const auto& [kind, entry] : cellKinds())
        view.registerCell(kind, entry.make);
    for (const auto& [kind, entry] : headerKinds())
        view.registerHeader(kind, entry.make);
}

void configureCell(CollectionCell& cell, const ItemContext& context)
{
    const auto found = cellKinds().find(cell.kind());
    // An empty configure function is skipped, since calling an empty `std::function` throws.
    if (found != cellKinds().end() && found->second.configure)
        found->second.configure(cell, context);
}

void configureHeader(const QString& kind, QWidget& header, const IconSec& sec)
{
    const auto found = headerKinds().find(kind);
    if (found != headerKinds().end() && found->second.configure)
        found->second.configure(header, sec);
}

} // namespace IconKinds
