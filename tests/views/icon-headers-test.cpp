/*
 * Checks the headers that the icon view puts over its sections: which labels and buttons show for
 * a section record, where they sit, and what a click on them does. headerFor turns a record into a
 * shown header, and the tests read its geometry or click its buttons. A click changes the card's
 * saved file or the show-all set and then calls a hook, which the fixture replaces with one that
 * merely records the call. Nothing is redrawn here, so a test that wants to see the new state
 * builds a fresh section and a fresh header from it.
 */
#include "tolvane/views/icon-card-header.h"
#include "tolvane/views/icon-section-header.h"

#include "tests/support/gui-test.h"
#include "tolvane/core/settings.h"
#include "tolvane/platform/ui/ui-label.h"
#include "tolvane/views/cards/card-menu.h"
#include "tolvane/views/cards/card-pipeline.h"
#include "tolvane/views/theme.h"

#include <QMenu>
#include <QToolButton>
#include <memory>

namespace {

/// A header for `sec` as the icon view hands it out, at the height the view gives it.
std::unique_ptr<IconSectionHeader> headerFor(const IconSec& sec, int width = 600)
{
    std::unique_ptr<IconSectionHeader> header;
    if (sec.cardKey)
        header = std::make_unique<IconCardHeader>();
    else
        header = std::make_unique<IconSectionHeader>();
    // A group title takes 44, a title or show-all row 32, and the top space is added to them. A
    // folder section with topPad 12 and a group gives 12 + 44 = 56, a group with a title 76, a
    // rows group without a group title 32.
    const int height = static_cast<int>(sec.topPad) + (sec.group.empty() ? 0 : 44) +
                       (sec.title.empty() && !sec.showAll ? 0 : 32);
    // Sized before it is filled, because the labels are cut to the header's width and the title
    // row is placed from its bottom edge.
    header->resize(width, height);
    iconHeaderShow(*header, sec);
    header->show();
    return header;
}

IconSec section(std::string group, std::string title)
{
    IconSec sec;
    sec.group = std::move(group);
    sec.title = std::move(title);
    return sec;
}

/// The menu that popped up from `header`, if one is open.
QMenu* poppedMenu(const QWidget& header)
{
    // Looks at direct children, so a menu nested deeper is not taken for the popped one. The
    // result belongs to the header and goes with it.
    for (QMenu* menu : header.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        if (menu->isVisible())
            return menu;
    return nullptr;
}

/// A menu as `card … menu` prints it: a check mark or two blanks, the title, submenus
/// indented by two blanks per level, separators as two box-drawing dashes.
void printed(const QMenu& menu, int depth, std::vector<std::string>& lines)
{
    // An entry at depth 1 starts with two blanks of indent. Then comes a check mark and a blank,
    // or two blanks, so the titles line up either way.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines.push_back(indent + "\xE2\x94\x80\xE2\x94\x80");
            continue;
        }
        // Qt writes a literal ampersand in an action's text as two, since a single one marks a
        // shortcut letter. Folding the pair gives the title as it is read on screen.
        QString title = action->text();
        title.replace(QStringLiteral("&&"), QStringLiteral("&"));
        lines.push_back(indent + (action->isChecked() ? "\xE2\x9C\x93 " : "  ") + title.toStdString());
        if (action->menu() != nullptr)
            printed(*action->menu(), depth + 1, lines);
    }
}

// Text after the last newline is dropped, so output that ends in a newline yields no empty last
// line: a\nb\n gives a and b, while a\nb gives just a.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

/// The leaf choices of `menu` and its submenus, each with the path of titles leading to it.
void leaves(QMenu& menu, const std::string& path, std::vector<std::pair<std::string, QAction*>>& out)
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        // Starting from an empty path, a top-level entry becomes "/Ascending". The text is taken
        // raw, without folding doubled ampersands as printed does.
        const std::string title = path + "/" + action->text().toStdString();
        if (action->menu() != nullptr)
            leaves(*action->menu(), title, out);
        else
            out.emplace_back(title, action);
    }
}

// Adds up the comparisons as 0 or 1, so another sort together with another direction gives 2. A
// field without a term here would change unnoticed, so a new field of CardConfig needs one too.
int fieldsChanged(const CardConfig& a, const CardConfig& b)
{
    return (a.layout != b.layout) + (a.group != b.group) + (a.sort != b.sort) + (a.ascending != b.ascending) +
           (a.thumbs != b.thumbs) + (a.iconSize != b.iconSize) + (a.collapsed != b.collapsed) +
           (a.hidden != b.hidden) + (a.legendRows != b.legendRows) + (a.tileWidth != b.tileWidth);
}

/// The first section of the Downloads card, built from its file as the icon view does.
IconSec downloadsHead()
{
    // front needs at least one section; the card gives its head even for the empty list of
    // children passed here.
    return cardSections(CardCtx{"downloads", "Downloads", {}, 0, "files", true}).front();
}

} // namespace

class IconHeaders : public GuiTest {
protected:
    IconHeaders()
    {
        cardMenuHooks().refreshAll = [this] { ++refreshes; };
        cardMenuHooks().openFile = [this](const std::string& path) { opened.push_back(path); };
    }
    // The hooks hold this fixture's address and outlive it, so they are cleared here. Otherwise a
    // later card action would write into a destroyed object.
    ~IconHeaders() override { cardMenuHooks() = {}; }

    // Compared with an exact number after a click, so a click that refreshes twice is caught as
    // well as one that does not refresh.
    int refreshes = 0;
    std::vector<std::string> opened;
};

// In these cases the plus button follows the group text Favorites, even with nothing pinned, while
// the more button needs pinned. A card key makes the header an IconCardHeader, but its tune button
// shows just beside a group title, and the chevron needs collapsible as well.
TEST_F(IconHeaders, EachKindOfSectionShowsItsOwnControls)
{
    IconSec folder = section("Home", "");
    folder.topPad = 12;
    IconSec folderNamedLikeFavorites = section("Favorites", "");
    IconSec firstFavorites = section("Favorites", "Work");
    firstFavorites.pinned = "Work";
    firstFavorites.hue = 0.3;
    IconSec laterFavorites = section("", "Later");
    laterFavorites.pinned = "Later";
    IconSec downloads = section("Downloads", "");
    downloads.cardKey = "downloads";
    downloads.collapsible = true;
    IconSec drives = section("Drives", "");
    drives.cardKey = "drives";
    IconSec rowsGroup = section("", "Today · 3");
    rowsGroup.cardKey = "downloads";
    rowsGroup.showAll = "downloads/Today";
    rowsGroup.strip = true;
    // The same show-all key with strip off is the expanded state, whose button offers the way
    // back.
    IconSec expandedGroup = rowsGroup;
    expandedGroup.strip = false;

    struct Case {
        const char* name;
        const IconSec& sec;
        bool group, title, more, plus, chev, tune, all;
        const char* allText;
    } const cases[] = {
        {"folder", folder, true, false, false, false, false, false, false, ""},
        {"folder named like favorites", folderNamedLikeFavorites, true, false, false, true, false, false,
         false, ""},
        {"first favorites", firstFavorites, true, true, true, true, false, false, false, ""},
        {"later favorites", laterFavorites, false, true, true, false, false, false, false, ""},
        {"downloads card", downloads, true, false, false, false, true, true, false, ""},
        {"drives card", drives, true, false, false, false, false, true, false, ""},
        {"rows group", rowsGroup, false, true, false, false, false, false, true, "Show all ›"},
        {"expanded rows group", expandedGroup, false, true, false, false, false, false, true, "Show less"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto header = headerFor(c.sec);
        // isHidden tells whether the widget itself was hidden, whatever state its parents are in,
        // so it reads the header's own choice.
        EXPECT_EQ(!header->groupLabel()->isHidden(), c.group);
        EXPECT_EQ(!header->titleLabel()->isHidden(), c.title);
        EXPECT_EQ(!header->moreButton()->isHidden(), c.more);
        EXPECT_EQ(!header->plusButton()->isHidden(), c.plus);
        auto* card = qobject_cast<IconCardHeader*>(header.get());
        EXPECT_EQ(card != nullptr, c.sec.cardKey.has_value());
        if (card != nullptr) {
            EXPECT_EQ(!card->chevButton()->isHidden(), c.chev);
            EXPECT_EQ(!card->tuneButton()->isHidden(), c.tune);
            EXPECT_EQ(!card->allButton()->isHidden(), c.all);
            if (c.all) {
                EXPECT_EQ(card->allButton()->text().toStdString(), c.allText);
            }
        }
        // Texts start at 28, or at 54 beside the button to their left.
        const int h = header->height();
        EXPECT_EQ(header->groupLabel()->x(), c.plus ? 54 : 28);
        EXPECT_EQ(header->titleLabel()->x(), c.more ? 54 : 28);
        // QRect's bottom and right name the last pixel inside, hence the + 1 to get the edge. With
        // h = 32 the title ends at 26 and the button runs from 7 to 29.
        EXPECT_EQ(header->titleLabel()->geometry().bottom() + 1, h - 6);
        EXPECT_EQ(header->moreButton()->geometry(), QRect(28, h - 25, 22, 22));
        EXPECT_EQ(header->groupLabel()->y(), static_cast<int>(c.sec.topPad) + 14);
        if (card != nullptr && c.tune) {
            // The controls follow the group label at a gap of 6. The chevron takes that place when
            // it shows and puts the tune button 24 further on; otherwise the tune button stands
            // there itself.
            const int after = header->groupLabel()->geometry().right() + 1 + 6;
            EXPECT_EQ(card->chevButton()->isHidden() ? card->tuneButton()->x() : card->chevButton()->x(),
                      after);
            if (c.chev) {
                EXPECT_EQ(card->tuneButton()->x(), after + 24);
            }
        }
        if (card != nullptr && c.all) {
            EXPECT_EQ(card->allButton()->geometry().right() + 1, header->width() - 28);
        }
    }
    EXPECT_EQ(headerFor(firstFavorites)->titleLabel()->textColor(), Theme::sectionTitleColor(0.3));
}

// At 600 the limit is 510, more than this text needs, so the label stays narrower. At 200 the
// limit of 110 cuts both labels. At 60 the difference is -30, and the width stops at 0.
TEST_F(IconHeaders, TitlesAreCutToTheHeaderLessNinetyAndNeverGetANegativeWidth)
{
    const IconSec sec = section("A card title much wider than the header", "A section title just as wide");
    const auto wide = headerFor(sec, 600);
    EXPECT_LT(wide->groupLabel()->width(), 510);
    const auto narrow = headerFor(sec, 200);
    EXPECT_EQ(narrow->groupLabel()->width(), 110);
    EXPECT_EQ(narrow->titleLabel()->width(), 110);
    const auto tiny = headerFor(sec, 60);
    EXPECT_EQ(tiny->groupLabel()->width(), 0);
    EXPECT_EQ(tiny->titleLabel()->width(), 0);
}

TEST_F(IconHeaders, TheChevronInvertsCollapsedInTheCardFileAndRefreshesOnce)
{
    IconSec head = downloadsHead();
    ASSERT_TRUE(head.collapsed); // a files card starts folded
    auto header = headerFor(head);
    auto* card = static_cast<IconCardHeader*>(header.get());
    EXPECT_EQ(card->chevButton()->toolTip(), QStringLiteral("Expand"));

    QTest::mouseClick(card->chevButton(), Qt::LeftButton);
    EXPECT_FALSE(cardConfigLoad("downloads", "files").collapsed);
    EXPECT_EQ(refreshes, 1);
    EXPECT_NE(tree.read(".tolvane/cards/downloads.toml"), "<missing>");

    // The refresh hook merely counts, so the header on hand keeps its old state. The section is
    // built again from the saved file, and the new header must offer the opposite action.
    head = downloadsHead();
    EXPECT_FALSE(head.collapsed);
    header = headerFor(head);
    card = static_cast<IconCardHeader*>(header.get());
    EXPECT_EQ(card->chevButton()->toolTip(), QStringLiteral("Collapse"));
    QTest::mouseClick(card->chevButton(), Qt::LeftButton);
    EXPECT_TRUE(cardConfigLoad("downloads", "files").collapsed);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(IconHeaders, ShowAllTwiceRestoresTheStrip)
{
    tree.write("Downloads/today.txt", "new");
    CardConfig config = CardConfig::defaults("files");
    // A files card starts folded, so it is opened here, and grouping by date puts the file just
    // written into a Today group with a show-all key.
    config.collapsed = false;
    config.group = "date";
    cardConfigSave("downloads", config);
    // Scans and builds anew on each call, because the strip flag is settled from the show-all set
    // when the sections are built.
    const auto groups = [this] {
        return cardSections(CardCtx{"downloads", "Downloads",
                                    Scanner::scan(tree.path("Downloads"), 1)->children, 0, "files", true});
    };
    const IconSec first = groups().front();
    ASSERT_TRUE(first.strip);
    ASSERT_EQ(first.showAll, std::optional<std::string>("downloads/Today"));

    auto header = headerFor(first);
    QTest::mouseClick(static_cast<IconCardHeader*>(header.get())->allButton(), Qt::LeftButton);
    // The key joins the card key and the group's name with a slash. The first click puts it into
    // the set and the second takes it out.
    EXPECT_EQ(cardShowAll(), (std::set<std::string>{"downloads/Today"}));
    EXPECT_EQ(refreshes, 1);
    const IconSec expanded = groups().front();
    EXPECT_FALSE(expanded.strip);

    header = headerFor(expanded);
    EXPECT_EQ(static_cast<IconCardHeader*>(header.get())->allButton()->text(), QStringLiteral("Show less"));
    QTest::mouseClick(static_cast<IconCardHeader*>(header.get())->allButton(), Qt::LeftButton);
    EXPECT_TRUE(cardShowAll().empty());
    EXPECT_EQ(refreshes, 2);
    EXPECT_TRUE(groups().front().strip);
}

TEST_F(IconHeaders, TheCardMenuPopsUnderItsButtonAgreesWithTheCommandAndEachChoiceChangesOneField)
{
    tree.mkdir("Downloads");
    auto header = headerFor(downloadsHead());
    QToolButton* tune = static_cast<IconCardHeader*>(header.get())->tuneButton();
    QTest::mouseClick(tune, Qt::LeftButton);
    QMenu* menu = poppedMenu(*header);
    ASSERT_NE(menu, nullptr);
    // A popup's pos is in screen coordinates, so the button's lower left corner is mapped there,
    // with a gap of 2 below it.
    EXPECT_EQ(menu->pos(), tune->mapToGlobal(QPoint(0, tune->height() + 2)));

    std::vector<std::string> shown;
    printed(*menu, 0, shown);
    // Compares titles, order, nesting, separators and check marks in one go, so a change to the
    // menu has to show in the command's output too.
    EXPECT_EQ(shown, lines(runTolvane({"card", "downloads", "menu"})));

    std::vector<std::pair<std::string, QAction*>> choices;
    leaves(*menu, "", choices);
    // Without this, an empty or nearly empty menu would pass the loop below with hardly a check
    // made.
    ASSERT_GT(choices.size(), 10u);
    const CardConfig defaults = CardConfig::defaults("files");
    for (const auto& [title, action] : choices) {
        SCOPED_TRACE(title);
        // Starting from the defaults keeps earlier choices out of the count of changed fields. The
        // refresh count is read after the save, so the difference belongs to the choice alone.
        cardConfigSave("downloads", defaults);
        const int refreshesBefore = refreshes;
        const bool wasOn = action->isChecked(); // triggering flips a check mark
        action->trigger();
        const int changed = fieldsChanged(defaults, cardConfigLoad("downloads", "files"));
        if (title == "/Open Card Settings File") {
            EXPECT_EQ(changed, 0);
            EXPECT_EQ(opened, std::vector<std::string>{cardConfigPath("downloads")});
            EXPECT_EQ(refreshes, refreshesBefore);
            continue;
        }
        EXPECT_EQ(refreshes, refreshesBefore + 1);
        if (title == "/Ascending") { // the card leaves the window's sort: sort and direction
            EXPECT_EQ(cardConfigLoad("downloads", "files").sort, Settings::current()->sortBy);
            EXPECT_EQ(cardConfigLoad("downloads", "files").ascending, !Settings::current()->ascending);
        } else if (wasOn) {
            // Choosing what is already on either leaves the card as it is or switches a check mark
            // off, so 0 or 1 fields differ.
            EXPECT_LE(changed, 1);
        } else {
            EXPECT_EQ(changed, 1);
        }
    }
    menu->close();
}

TEST_F(IconHeaders, TheSectionOptionsButtonPopsTheFavoritesSectionMenu)
{
    IconSec favorites = section("Favorites", "Work");
    favorites.pinned = "Work";
    const auto header = headerFor(favorites);
    QTest::mouseClick(header->moreButton(), Qt::LeftButton);
    QMenu* menu = poppedMenu(*header);
    ASSERT_NE(menu, nullptr);
    // 24 is the button's height of 22 plus the gap of 2 that the card menu keeps as well.
    EXPECT_EQ(menu->pos(), header->moreButton()->mapToGlobal(QPoint(0, 24)));
    std::vector<std::string> shown;
    printed(*menu, 0, shown);
    EXPECT_FALSE(shown.empty());
    menu->close();
}
