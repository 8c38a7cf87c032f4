#include "tolvane/shell/cards-changed.h"

#include "tolvane/platform/distributed-notification.h"
#include "tolvane/shell/app-delegate.h"
#include "tolvane/views/cards/card-pipeline.h"

void cardsChangedObserve()
{
    distributedNotificationObserve(cardsChangedName, tolvaneRefreshAll);
}
