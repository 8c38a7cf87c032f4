/*
 * Answers the card commands from a list of cards built anew on each call. With no arguments it
 * prints that list; otherwise the first argument must equal a card's key exactly, and the second
 * picks the menu or a change. A change is tried on a scratch config, checked as text, saved and
 * then announced, in that order, so a rejected value touches no file and sends no notification.
 * Invalid text and a failed save set exit status 1.
 */
#include "tolvane/views/cards/cli-cards.h"

#include "tolvane/core/cli-print.h"
#include "tolvane/core/cli-router.h"
#include "tolvane/platform/text.h"
#include "tolvane/views/cards/card-config.h"
#include "tolvane/views/cards/card-menu.h"
#include "tolvane/views/cards/card-pipeline.h"

#include <algorithm>
#include <cstdlib>

namespace CLICards {

void run(const std::vector<std::string>& args)
{
    const std::vector<CardEntry> cards = cardList();
    if (args.empty()) {
        for (const CardEntry& card : cards)
            cliLine(card.key + "  (" + card.family + ")  " + cliShow(card.title) + "  \xE2\x86\x92 " +
                    cliShow(cardConfigPath(card.key)));
        return;
    }
    const std::string& key = args[0];
    const auto card =
        std::find_if(cards.begin(), cards.end(), [&](const CardEntry& c) { return c.key == key; });
    if (card == cards.end()) {
        cliLine("unknown card: " + cliShow(key));
        return;
    }
    // Words after "menu" are ignored, whereas "set" below needs exactly four arguments, so a value
    // with blanks has to arrive as one argument.
    if (args.size() >= 2 && args[1] == "menu") {
        printMenu(cardMenu(key, card->family), 0);
        return;
    }
    if (args.size() == 4 && args[1] == "set") {
        const std::string& field = args[2];
        const std::string& value = args[3];
        // The trial runs on the family's defaults, so a field or value that `cardConfigSet`
        // refuses is reported before the card's file is opened for the edit.
        CardConfig probe = CardConfig::defaults(card->family);
        if (!cardConfigSet(probe, field, value)) {
            cliLine("unknown field: " + cliShow(field));
            return;
        }
        // The file is UTF-8 text: a value that is not would make the whole file unreadable.
        if (!textIsValidUtf8(value)) {
            cliError("the value is not UTF-8 text: " + cliShow(value) + " (nothing was changed)");
            CLIRouter::setExitStatus(1);
            return;
        }
        const FileResult saved = cardConfigEdit(
            key, card->family, [&](CardConfig& config) { cardConfigSet(config, field, value); });
        if (!saved) {
            cliError("the change was not saved: " + saved.error);
            CLIRouter::setExitStatus(1);
            return;
        }
        // Posted after the save, so an instance that reacts by reading the file finds the new
        // value.
        const NotificationPost told = cardsChangedPost();
        cliLine(key + ": " + field + " = " + cliShow(value));
        if (told == NotificationPost::TimedOut) {
            // The change is saved; only the running windows may not know of it yet. The
            // bus thread may still be waiting, so the process ends without waiting for it.
            cliError("the session bus did not answer: running windows may not have been told");
            // `_Exit` runs no destructors or exit handlers and need not flush buffered output, so
            // the lines printed above are flushed first.
            cliFlush();
            std::_Exit(0);
        }
        return;
    }
    cliLine("usage: tolvane card <key> menu | set <field> <value>");
}

void printMenu(const MenuModel& menu, int depth)
{
    // A negative depth counts as 0 here, since its conversion to an unsigned size would ask for a
    // huge string; depth 2 gives four blanks.
    const std::string indent(static_cast<std::size_t>(std::max(depth, 0)) * 2, ' ');
    for (const MenuItem& item : menu.items) {
        if (item.separator)
            cliLine(indent + "\xE2\x94\x80\xE2\x94\x80");
        else
            cliLine(indent + (item.on ? "\xE2\x9C\x93 " : "  ") + cliShow(item.title));
        if (item.submenu)
            printMenu(*item.submenu, depth + 1);
    }
}

} // namespace CLICards
