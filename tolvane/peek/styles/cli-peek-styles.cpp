/*
 * Prints the styles in the user's order, with a star on the chosen one.
 */
#include "tolvane/peek/styles/cli-peek-styles.h"

#include "tolvane/core/cli-print.h"
#include "tolvane/peek/styles/peek-order.h"

#include <string>

namespace CLIPeekStyles {

void run()
{
    const std::vector<const LabVariant*> styles = peekOrderedTypes();
    std::optional<std::string> chosen = peekStyleChosen();
    // With no stored choice the first style gets the star; a stored title that matches no style
    // leaves the list without one.
    if (!chosen && !styles.empty())
        chosen = std::string(styles.front()->title());

    // The saved number counts the titles in the file, known or not.
    cliLine("# " + cliShow(peekOrderPath()) + "  saved=" + std::to_string(peekOrderLoad().size()) +
            "  styles=" + std::to_string(styles.size()));
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const bool isChosen = chosen && styles[i]->title() == *chosen;
        cliLine(std::string(isChosen ? "*" : " ") + " " + std::to_string(i + 1) + "\t" +
                std::string(styles[i]->title()) + " \xE2\x80\x94 " + std::string(styles[i]->blurb()));
    }
}

} // namespace CLIPeekStyles
