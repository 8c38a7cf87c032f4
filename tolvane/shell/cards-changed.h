#pragma once

/// Starts observing the cards-changed notification that `card … set` posts from another
/// process: each arrival refreshes every browser window, which reads every card file
/// again. Once, at launch; the observation lasts for the life of the process. Nothing
/// happens without a session bus. Main thread.
void cardsChangedObserve();
