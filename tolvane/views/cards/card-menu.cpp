/*
 * Builds a card's options menu and the actions that change the card's file. cardMenu loads the
 * record once to set the check marks, while each choice carries a small edit that cardChange wraps
 * and applies later to the record as it is read at that moment. The window shell is reached only
 * through the hooks, which are tested before each call, so the actions also run where none are
 * set. Edits capture their values by copy, because the actions are kept in the returned menu after
 * the building functions have ended.
 */
#include "tolvane/views/cards/card-menu.h"

#include "tolvane/core/settings.h"
#include "tolvane/platform/file-io.h"
#include "tolvane/views/cards/card-grouper.h"
#include "tolvane/views/cards/card-layout.h"
#include "tolvane/views/cards/card-pipeline.h"

#include <algorithm>
#include <utility>

namespace {

struct SortChoice {
    const char* title;
    const char* value;
};

// The values are the sort keys that cardSort and cardGroupKey compare with, so a changed value
// must change there too. "keep" is not offered here.
constexpr SortChoice kSortChoices[] = {
    {"Date Modified", "date"}, {"Name", "name"}, {"Size", "size"}, {"Kind", "kind"}};

/// The title of a window sort key in the "Sort by" menu, else the key itself.
std::string windowSortTitle(const std::string& sortBy)
{
    for (const SortChoice& choice : kSortChoices)
        if (sortBy == choice.value)
            return choice.title;
    return sortBy;
}

template <typename Value> struct Choice {
    const char* title;
    Value value;
};

/// A submenu of value choices for one numeric field: on when the field equals the value.
template <typename Value, std::size_t N, typename Field>
MenuItem numberSubmenu(const char* title, const Choice<Value> (&choices)[N], Value current,
                       const CardChange& change, Field field)
{
    // `field` is a pointer to member, so one template serves whole-number and floating-point
    // options alike. The check is plain equality: an icon size of 50 set by hand leaves 32, 48, 64
    // and 96 all unchecked.
    std::vector<MenuItem> items;
    for (const Choice<Value>& choice : choices) {
        const Value value = choice.value;
        items.push_back(cardMenuItem(choice.title, current == value,
                                     change([field, value](CardConfig& c) { c.*field = value; })));
    }
    return cardSubmenu(title, std::move(items));
}

} // namespace

CardMenuHooks& cardMenuHooks()
{
    // One instance is shared by all menus and looked up when an action runs, so a hook set after a
    // menu was built still takes effect.
    static CardMenuHooks s_hooks;
    return s_hooks;
}

CardChange cardChange(std::string key, std::string family)
{
    // Works in two stages: calling the result with an edit touches no file and only returns the
    // action, and the file is changed when that action runs. One CardChange makes many actions, so
    // each takes its own copy of the key and family.
    return [key = std::move(key), family = std::move(family)](std::function<void(CardConfig&)> edit) {
        return std::function<void()>([key, family, edit = std::move(edit)] {
            // The file has to be written before the refresh, because cardSections takes the
            // options from the file again.
            cardConfigEdit(key, family, edit);
            if (cardMenuHooks().refreshAll)
                cardMenuHooks().refreshAll();
        });
    };
}

MenuItem cardMenuItem(std::string title, bool on, std::function<void()> action)
{
    return MenuItem::choice(std::move(title), on, std::move(action));
}

MenuItem cardSubmenu(std::string title, std::vector<MenuItem> items)
{
    return MenuItem::opening(std::move(title), std::move(items));
}

std::vector<MenuItem> cardMenuFiles(const CardConfig& config, const CardChange& change)
{
    const auto settings = Settings::current();
    const std::string windowSort = settings->sortBy;
    const bool windowAscending = settings->ascending;

    std::vector<MenuItem> sortItems;
    // Clearing the sort leaves the card's own direction in the record. It has no effect while the
    // card follows the window, and counts again once a sort is chosen.
    sortItems.push_back(cardMenuItem("Same as Window (" + windowSortTitle(windowSort) + ")",
                                     config.sort.empty(), change([](CardConfig& c) { c.sort.clear(); })));
    for (const SortChoice& choice : kSortChoices) {
        const std::string value = choice.value;
        sortItems.push_back(cardMenuItem(choice.title, config.sort == value,
                                         change([value](CardConfig& c) { c.sort = value; })));
    }

    // The choices are assigned without the clamp in cardConfigSet, so they must be whole numbers
    // from 16 to 128 to come back unchanged from the file.
    static constexpr Choice<double> kIconSizes[] = {
        {"Small", 32}, {"Medium", 48}, {"Large", 64}, {"Extra Large", 96}};
    std::vector<MenuItem> items;
    items.push_back(cardSubmenu("Sort by", std::move(sortItems)));
    // A card that follows the window leaves it for the window's sort, reversed, so
    // "Ascending" flips the order the card showed.
    items.push_back(cardMenuItem("Ascending", config.sort.empty() ? windowAscending : config.ascending,
                                 change([windowSort, windowAscending](CardConfig& c) {
                                     // The test is on the record just read, not on the one the
                                     // menu was built from. With a window sorted by name,
                                     // ascending, the first use stores "name" with ascending
                                     // false, and the next only flips that to true.
                                     if (c.sort.empty()) {
                                         c.sort = windowSort;
                                         c.ascending = !windowAscending;
                                     } else {
                                         c.ascending = !c.ascending;
                                     }
                                 })));
    items.push_back(numberSubmenu("Icon size", kIconSizes, config.iconSize, change, &CardConfig::iconSize));
    items.push_back(
        cardMenuItem("Real previews", config.thumbs, change([](CardConfig& c) { c.thumbs = !c.thumbs; })));
    return items;
}

std::vector<MenuItem> cardMenuDrives(const CardConfig& config, const CardChange& change)
{
    // Rows must stay within 1 to 30 and widths within 140 to 600, or the next read would clamp
    // them. The defaults of 8 rows, width 220 and icon size 48 are among the choices, so a card
    // without a file shows a check in each submenu.
    static constexpr Choice<std::int64_t> kRows[] = {{"4", 4}, {"6", 6}, {"8", 8}, {"12", 12}};
    static constexpr Choice<double> kWidths[] = {{"Narrow", 180}, {"Medium", 220}, {"Wide", 280}};
    static constexpr Choice<double> kIconSizes[] = {{"Small", 32}, {"Medium", 48}, {"Large", 64}};
    return {
        numberSubmenu("Breakdown rows", kRows, config.legendRows, change, &CardConfig::legendRows),
        numberSubmenu("Breakdown width", kWidths, config.tileWidth, change, &CardConfig::tileWidth),
        numberSubmenu("Icon size", kIconSizes, config.iconSize, change, &CardConfig::iconSize),
    };
}

MenuModel cardMenu(const std::string& key, const std::string& family)
{
    const CardConfig config = cardConfigLoad(key, family);
    const CardChange change = cardChange(key, family);
    // Taken from the layout that cardLayout settles on, not from the text in the file, so an empty
    // or unknown key still checks the layout that is drawn.
    const std::string_view current = cardLayout(config.layout, family).key();
    MenuModel menu;

    std::vector<MenuItem> layoutItems;
    for (const CardLayout* layout : cardLayouts()) {
        if (layout->family() != family)
            continue;
        const std::string layoutKey(layout->key());
        layoutItems.push_back(cardMenuItem(std::string(layout->title()), layout->key() == current,
                                           change([layoutKey](CardConfig& c) { c.layout = layoutKey; })));
    }
    menu.items.push_back(cardSubmenu("Layout", std::move(layoutItems)));

    std::vector<MenuItem> groupItems;
    // "auto" is not a registered grouper but a rule that cardGroupKey resolves, so its item is
    // added by hand.
    groupItems.push_back(
        cardMenuItem("Match Sort", config.group == "auto", change([](CardConfig& c) { c.group = "auto"; })));
    for (const CardGrouper* grouper : cardGroupers()) {
        const std::string groupKey(grouper->key());
        groupItems.push_back(cardMenuItem(std::string(grouper->title()), config.group == groupKey,
                                          change([groupKey](CardConfig& c) { c.group = groupKey; })));
    }
    menu.items.push_back(cardSubmenu("Group by", std::move(groupItems)));

    // The titles follow the resolved key: with "auto" and the sort "date" they are those of the
    // date grouper.
    const std::vector<std::string> titles = cardGrouperFor(cardGroupKey(config)).titles();
    if (!titles.empty()) {
        std::vector<MenuItem> showItems;
        for (const std::string& title : titles) {
            const bool hidden =
                std::find(config.hidden.begin(), config.hidden.end(), title) != config.hidden.end();
            showItems.push_back(cardMenuItem(title, !hidden, change([title](CardConfig& c) {
                                                 // Whether to hide or show is decided from the record
                                                 // just read, so the choice reverses the state in the
                                                 // file even if that changed after the menu was
                                                 // built. Titles are matched exactly, as cardSections
                                                 // does.
                                                 const auto found =
                                                     std::find(c.hidden.begin(), c.hidden.end(), title);
                                                 if (found != c.hidden.end())
                                                     c.hidden.erase(found);
                                                 else
                                                     c.hidden.push_back(title);
                                             })));
        }
        menu.items.push_back(cardSubmenu("Show groups", std::move(showItems)));
    }

    std::vector<MenuItem> familyItems =
        family == "drives" ? cardMenuDrives(config, change) : cardMenuFiles(config, change);
    std::move(familyItems.begin(), familyItems.end(), std::back_inserter(menu.items));

    menu.items.push_back(MenuItem::separatorLine());
    // The file is created with the options shown, the family's defaults for a card
    // without one, so that there is something to open; no window changes.
    menu.items.push_back(cardMenuItem("Open Card Settings File", false, [key, config] {
        const std::string path = cardConfigPath(key);
        // An existing file is left alone, because `config` dates from when the menu was built and
        // writing it would undo later changes.
        if (!fileExists(path))
            cardConfigSave(key, config);
        if (cardMenuHooks().openFile)
            cardMenuHooks().openFile(path);
    }));
    return menu;
}
