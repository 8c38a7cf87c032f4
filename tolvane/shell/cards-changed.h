#pragma once

/// Starts observing the cards-changed notification that `card … set` posts from another
/// process: each arrival refreshes every browser window, which reads every card file
/// again. Once, at launch; the observation lasts for the life of the process. Nothing
/// happens without a session bus. Main thread.
void cardsChangedObserve();

/// Connects the card menus and card headers to the windows: their changes refresh every
/// browser window, and "Open Card Settings File" opens the file with its default
/// application. Once, at launch. Main thread.
void cardMenuHooksInstall();
