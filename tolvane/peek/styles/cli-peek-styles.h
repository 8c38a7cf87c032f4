#pragma once

/// The `peek-styles` command: the Peek styles in the user's order, the chosen one starred.
namespace CLIPeekStyles {

/// Prints a heading with the order file's path, the number of saved titles and of styles,
/// then one numbered line per style with its title and blurb.
void run();

} // namespace CLIPeekStyles
