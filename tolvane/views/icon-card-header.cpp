/*
 * Adds the card controls to a section header and turns their clicks into changes of stored state.
 * Applying a section keeps a copy of it, shows the buttons it calls for and lays them out; a click
 * then acts on that copy. Folding and showing all change the card's file or the expanded set and
 * ask for a refresh, rather than altering the header themselves. Before a section has been
 * applied, the actions do nothing.
 */
#include "tolvane/views/icon-card-header.h"

#include "tolvane/platform/ui/symbol-image.h"
#include "tolvane/platform/ui/ui-label.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/menus/menu-widget.h"
#include "tolvane/views/cards/card-config.h"
#include "tolvane/views/cards/card-menu.h"
#include "tolvane/views/cards/card-pipeline.h"
#include "tolvane/views/icon-kinds.h"

#include <QToolButton>

namespace {

const IconKinds::Registrar s_kind(
    IconKinds::cardHeader, []() -> QWidget* { return new IconCardHeader; },
    [](QWidget& header, const IconSec& sec) { iconHeaderShow(static_cast<IconCardHeader&>(header), sec); });

void refreshAll()
{
    // The hook may be unset, in which case the change is stored but nothing is redrawn from here.
    if (cardMenuHooks().refreshAll)
        cardMenuHooks().refreshAll();
}

} // namespace

IconCardHeader::IconCardHeader(QWidget* parent) : IconSectionHeader(parent)
{
    m_chev = imageButton("chevron.up.circle", QStringLiteral("Collapse"));
    m_tune = imageButton("ellipsis.circle", QStringLiteral("Card options"));
    m_all = titleButton();
    connect(m_chev, &QToolButton::clicked, this, &IconCardHeader::flip);
    connect(m_tune, &QToolButton::clicked, this, &IconCardHeader::menu);
    connect(m_all, &QToolButton::clicked, this, &IconCardHeader::more);
    // The buttons stay hidden until a section asks for them.
    m_chev->hide();
    m_tune->hide();
    m_all->hide();
}

void IconCardHeader::apply(const IconSec& sec)
{
    m_sec = sec;
    m_chev->setVisible(!sec.group.empty() && sec.collapsible);
    m_tune->setVisible(!sec.group.empty());
    m_all->setVisible(sec.showAll.has_value());
    const QString chevTip = sec.collapsed ? QStringLiteral("Expand") : QStringLiteral("Collapse");
    m_chev->setIcon(
        symbolImage(sec.collapsed ? "chevron.down.circle" : "chevron.up.circle", uiSecondaryLabelColor()));
    m_chev->setToolTip(chevTip);
    m_chev->setAccessibleName(chevTip);
    m_all->setText(sec.strip ? QStringLiteral("Show all ›") : QStringLiteral("Show less"));
    // Comes last, as the positions depend on which buttons are shown and on the text of the
    // show-all button.
    layoutControls();
}

void IconCardHeader::layoutControls()
{
    // The base places the labels first, since the buttons are positioned from their geometry.
    IconSectionHeader::layoutControls();
    // The chevron and the options follow the card title, their lower edges 1 below its own.
    const QRect group = groupLabel()->geometry();
    // `right()` and `bottom()` of a QRect name the last pixel inside, so 1 is added to reach the
    // true edge. With a `bottom()` of 29 the title ends at 30, and a top of 9 puts the lower edge
    // of a 22 high button at 31.
    int x = group.right() + 1 + 6;
    const int top = group.bottom() + 1 + 1 - 22;
    // Asks for the button's own hidden flag, because `isVisible` is also false while a parent is
    // not shown. Without a chevron the options button takes its place.
    if (!m_chev->isHidden()) {
        m_chev->move(x, top);
        x += 24;
    }
    if (!m_tune->isHidden())
        m_tune->move(x, top);
    m_all->adjustSize();
    const QRect title = titleLabel()->geometry();
    m_all->move(width() - 28 - m_all->width(), title.center().y() + 1 - m_all->height() / 2);
}

void IconCardHeader::flip()
{
    if (!m_sec || !m_sec->cardKey)
        return;
    // A failed write changes nothing on screen: the refresh reads the file as it stands.
    cardConfigEdit(*m_sec->cardKey, m_sec->family,
                   [](CardConfig& config) { config.collapsed = !config.collapsed; });
    refreshAll();
}

void IconCardHeader::more()
{
    if (!m_sec || !m_sec->showAll)
        return;
    std::set<std::string>& expanded = cardShowAll();
    // `erase` returns how many entries it removed, so 0 means the group was not expanded and is
    // added instead.
    if (expanded.erase(*m_sec->showAll) == 0)
        expanded.insert(*m_sec->showAll);
    refreshAll();
}

void IconCardHeader::menu()
{
    if (!m_sec || !m_sec->cardKey)
        return;
    iconHeaderPopMenu(m_tune, menuWidget(cardMenu(*m_sec->cardKey, m_sec->family), this));
}
