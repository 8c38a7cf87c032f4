/*
 * Routes card changes into one refresh: the notification observer and the hook set for the card
 * menus both call tolvaneRefreshAll, while opening files goes to uiWorkspaceOpen.
 */
#include "tolvane/shell/cards-changed.h"

#include "tolvane/platform/distributed-notification.h"
#include "tolvane/platform/ui/ui-workspace.h"
#include "tolvane/shell/app-delegate.h"
#include "tolvane/views/cards/card-menu.h"
#include "tolvane/views/cards/card-pipeline.h"

void cardsChangedObserve()
{
    distributedNotificationObserve(cardsChangedName, tolvaneRefreshAll);
}

void cardMenuHooksInstall()
{
    cardMenuHooks().refreshAll = tolvaneRefreshAll;
    cardMenuHooks().openFile = [](const std::string& path) { uiWorkspaceOpen(path); };
}
