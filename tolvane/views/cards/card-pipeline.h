#pragma once

#include "tolvane/core/volume.h"
#include "tolvane/platform/distributed-notification.h"
#include "tolvane/views/cards/card-config.h"
#include "tolvane/views/cards/card-ctx.h"
#include "tolvane/views/cards/card-layout.h"
#include "tolvane/views/cards/icon-sec.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

/// The cards at the computer's top level: which cards exist, their keys and titles, and
/// how one card's items become icon-view sections (its file read, its items sorted,
/// grouped, stripped of hidden groups and laid out). Nothing is cached between builds.
/// Main thread.

/// The card key of a title: lower-cased, the runs of letters and digits joined by "-";
/// empty for a title without any.
std::string cardKey(std::string_view title);

/// The Downloads folders to show as cards, resolved, each once: the user's Downloads
/// folder, then the "Downloads" folder directly inside each volume of `volumes`, those
/// that exist and are folders.
std::vector<std::string> downloadsFolders(const std::vector<Volume>& volumes);

/// `downloadsFolders` over the mounted volumes (which waits up to 3 seconds for them).
std::vector<std::string> downloadsFolders();

/// The card title of a Downloads folder: its last component, and for a folder on an
/// attached drive (a volume of `volumes` other than the root and the home folder's) " · "
/// and the drive's name.
std::string downloadsTitle(std::string_view path, const std::vector<Volume>& volumes);

/// `downloadsTitle` over the mounted volumes.
std::string downloadsTitle(std::string_view path);

/// One card as the command line lists it.
struct CardEntry {
    std::string key;
    std::string title;
    std::string family;
};

/// Every card: one "files" card per Downloads folder (whether or not the settings show
/// them), then the "drives" card titled by the settings.
std::vector<CardEntry> cardList();

/// The rows groups the user expanded, as card key, "/" and group title. In memory only,
/// for the life of the process; main thread only.
std::set<std::string>& cardShowAll();

/// The name of the notification by which another process says that a card's options
/// changed: the application's reverse-domain identifier and ".cardsChanged".
inline constexpr std::string_view cardsChangedName = "org.tolvane.Tolvane.cardsChanged";

/// Tells running instances that a card's options changed; nothing without a session bus.
/// Waits about a second at most for a bus that does not answer.
NotificationPost cardsChangedPost();

/// `nodes` in the card's order: by date (no date first), name, size or kind, ascending
/// and stable, the whole list reversed when not ascending; "keep" leaves them as they
/// come; any other sort is the window's order for a plain folder.
std::vector<DirNodePtr> cardSort(const std::vector<DirNodePtr>& nodes, const CardConfig& config);

/// The grouper key in effect: the card's group, or for "auto" the one that matches the
/// card's sort (the window's when the card has none): "date", "kind", else "none".
std::string cardGroupKey(const CardConfig& config);

/// The layout of `family` whose key is `key`, else the family's first layout, else the
/// base layout, which makes no section.
const CardLayout& cardLayout(std::string_view key, std::string_view family);

/// The sections of one card, at least one, all with the card's index; the first carries
/// the card's title and its collapsible and collapsed state.
std::vector<IconSec> cardSections(const CardCtx& ctx);
