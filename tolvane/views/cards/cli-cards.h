#pragma once

#include "tolvane/core/menu-model.h"

#include <string>
#include <vector>

/// The `cards` and `card` commands (one handler for both words): the list of cards with
/// their option files, a card's menu as text, or a change of one card option.
namespace CLICards {

/// No arguments: one line per card. "<key> menu": the card's menu. "<key> set <field>
/// <value>": changes one option, saves the card's file and tells running instances.
/// Mistakes print one line and change nothing; the exit status stays 0.
void run(const std::vector<std::string>& args);

/// Prints `menu`, each item on a line indented by two blanks per `depth`: "──" for a
/// separator, else "✓ " or two blanks and the title; a submenu follows its item, one
/// level deeper.
void printMenu(const MenuModel& menu, int depth);

} // namespace CLICards
