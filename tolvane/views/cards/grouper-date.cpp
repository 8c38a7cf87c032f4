/*
 * Sorts a card's items into date groups by comparing calendar days in the user's time zone rather
 * than elapsed hours. `group` asks `grouperDateBucket` for a number per item, and that number is
 * both the place in `kTitles` and the place in the bucket list. Groups therefore come out newest
 * first, with the items inside keeping the order they came in.
 */
#include "tolvane/views/cards/card-grouper.h"

#include <chrono>
#include <ctime>

namespace {

// The order is fixed by the numbers `grouperDateBucket` returns, with `kEarlier` as the last
// index; a new title means changing both.
constexpr const char* kTitles[] = {"Today", "Yesterday", "Previous 7 Days", "Previous 30 Days", "Earlier"};
constexpr int kEarlier = 4;

/// The calendar day of a moment in the user's time zone, as days since 1970-01-01.
std::optional<std::chrono::sys_days> localDay(std::int64_t seconds)
{
    // The cast is checked by converting back, which catches a moment too large for a narrower
    // `time_t`.
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (static_cast<std::int64_t>(time) != seconds || ::localtime_r(&time, &local) == nullptr)
        return std::nullopt;
    using namespace std::chrono;
    // `tm` counts years from 1900 and months from 0: 124, 1 and 29 become 29 February 2024.
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    if (!date.ok())
        return std::nullopt;
    return sys_days(date);
}

/// Groups by the calendar day of the last change: today, yesterday, the previous 7 and
/// 30 days, and earlier (items without a date too).
class GrouperDate final : public CardGrouper {
public:
    std::string_view key() const override { return "date"; }
    std::string_view title() const override { return "Date"; }
    int order() const override { return 20; }
    std::vector<std::string> titles() const override { return {std::begin(kTitles), std::end(kTitles)}; }

    std::vector<CardGroup> group(const std::vector<DirNodePtr>& nodes) const override
    {
        // Read once, so a build that runs across midnight judges its items against the same day.
        const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        std::vector<CardGroup> buckets(std::size(kTitles));
        for (const DirNodePtr& node : nodes)
            buckets[static_cast<std::size_t>(grouperDateBucket(node->dateModified, now))].nodes.push_back(
                node);
        std::vector<CardGroup> groups;
        for (std::size_t i = 0; i < buckets.size(); ++i) {
            if (buckets[i].nodes.empty())
                continue;
            buckets[i].title = kTitles[i];
            // The hue follows the bucket's number, not its place among the groups shown, so
            // "Earlier" has 0.2 even when it is the sole group.
            buckets[i].hue = 0.6 - 0.1 * static_cast<double>(i);
            groups.push_back(std::move(buckets[i]));
        }
        return groups;
    }
};

const ClassRegistry<CardGrouper>::Registrar<GrouperDate> s_registrar;

} // namespace

int grouperDateBucket(std::optional<std::int64_t> modified, std::int64_t now)
{
    if (!modified)
        return kEarlier;
    const auto itemDay = localDay(*modified);
    const auto today = localDay(now);
    if (!itemDay || !today)
        return kEarlier;
    // Whole calendar days: a change at 23:59 seen at 00:01 is already one day old.
    const auto days = (*today - *itemDay).count();
    // A date in the future gives a negative count and lands in "Today" too.
    if (days < 1)
        return 0;
    if (days == 1)
        return 1;
    // Days 2 to 7 land here and days 8 to 30 in the next group; day 31 is the first of "Earlier".
    if (days < 8)
        return 2;
    if (days < 31)
        return 3;
    return kEarlier;
}
