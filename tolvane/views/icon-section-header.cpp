/*
 * Builds the header above a section and registers it as a header kind. `iconHeaderShow` pushes a
 * section's data into a header: `set` decides the texts and which buttons show, later steps
 * correct that for the section, and `layoutControls` then places everything by what is hidden. The
 * options button and the right-click both lead to a section menu, but each takes its section from
 * its own field.
 */
#include "tolvane/views/icon-section-header.h"

#include "tolvane/core/settings.h"
#include "tolvane/platform/ui/symbol-image.h"
#include "tolvane/platform/ui/ui-label.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/context-actions.h"
#include "tolvane/shell/menus/context-menu.h"
#include "tolvane/shell/menus/menu-widget.h"
#include "tolvane/views/cards/icon-sec.h"
#include "tolvane/views/icon-card-header.h"
#include "tolvane/views/icon-kinds.h"
#include "tolvane/views/theme.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

/// Image and title buttons of headers: no bezel, only a light shade while pressed.
const QString kFlatButton =
    QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"
                   "QToolButton:pressed { background: rgba(0, 0, 0, 30); border-radius: 4px; }");

/// The width of a text line in its label's font, rounded up to a whole pixel, plus 2 and
/// kept within 0 and `W − 90`: a header narrower than 90 leaves its texts no room.
int textWidth(const UiLabel* label, int headerWidth)
{
    // For example, a text 120.4 wide gives 121 + 2 = 123. In a header 300 wide the limit is 210,
    // so it stays 123; in one 80 wide the limit is −10, which the outer `max` turns into 0.
    const double natural = std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())) + 2;
    return static_cast<int>(std::max(0.0, std::min(static_cast<double>(headerWidth - 90), natural)));
}

const IconKinds::Registrar s_kind(
    IconKinds::sectionHeader, []() -> QWidget* { return new IconSectionHeader; },
    [](QWidget& header, const IconSec& sec) {
        // The cast holds because headers of this kind come from the maker above.
        iconHeaderShow(static_cast<IconSectionHeader&>(header), sec);
    });

} // namespace

IconSectionHeader::IconSectionHeader(QWidget* parent)
    : QWidget(parent), m_group(new UiLabel(QString(), this)), m_label(new UiLabel(QString(), this))
{
    m_group->setFont(uiSystemFont(14, QFont::Bold));
    m_label->setFont(uiSystemFont(11, QFont::DemiBold));
    m_label->setTextColor(uiSecondaryLabelColor());
    m_more = imageButton("ellipsis.circle", QStringLiteral("Section options"));
    m_plus = imageButton("plus.circle", QStringLiteral("New section"));
    connect(m_more, &QToolButton::clicked, this, &IconSectionHeader::showMore);
    connect(m_plus, &QToolButton::clicked, this, &IconSectionHeader::newSection);
    // All four controls start hidden, so a header that has not been given a section yet shows
    // nothing.
    m_group->hide();
    m_label->hide();
    m_more->hide();
    m_plus->hide();
}

QToolButton* IconSectionHeader::imageButton(const char* symbol, const QString& tip)
{
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(symbolImage(symbol, uiSecondaryLabelColor()));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFixedSize(22, 22);
    button->setStyleSheet(kFlatButton);
    return button;
}

QToolButton* IconSectionHeader::titleButton()
{
    auto* button = new QToolButton(this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFont(uiSystemFont(11, QFont::Medium));
    const QColor text = uiSecondaryLabelColor();
    button->setStyleSheet(kFlatButton + QStringLiteral("QToolButton { color: rgba(%1, %2, %3, %4); }")
                                            .arg(text.red())
                                            .arg(text.green())
                                            .arg(text.blue())
                                            .arg(text.alpha()));
    return button;
}

void IconSectionHeader::setTopPad(double pad)
{
    m_topPad = pad;
    layoutControls();
}

// Visibility is settled before the closing `layoutControls`, which reads it to choose the x
// positions. The options button follows the title here; `iconHeaderShow` narrows that afterwards.
void IconSectionHeader::set(const std::string& group, const std::string& title, std::optional<double> hue)
{
    m_label->setTextColor(Theme::sectionTitleColor(hue));
    m_group->setText(QString::fromStdString(group));
    m_group->setVisible(!group.empty());
    m_label->setText(QString::fromStdString(title));
    m_label->setVisible(!title.empty());
    m_sectionTitle = title;
    m_more->setVisible(!title.empty());
    m_plus->setVisible(group == Settings::current()->favoritesTitle);
    layoutControls();
}

void IconSectionHeader::layoutControls()
{
    // The numbers count y from the bottom edge; Qt's y counts from the top.
    const int w = width();
    const int h = height();
    const int pad = static_cast<int>(std::lround(m_topPad));
    // Turns a distance from the bottom into Qt's y. With a height of 88 and a pad of 12, the
    // options button lands at 88 − 3 − 22 = 63 and the new-section button at 88 − 41 − 22 = 25.
    // The upper row thus keeps its distance from the top whatever the height, the lower row from
    // the bottom.
    const auto fromBottom = [h](int y, int height) { return h - y - height; };
    m_more->move(28, fromBottom(3, 22));
    m_plus->move(28, fromBottom(h - pad - 35, 22));
    // `isHidden` tells the button's own setting. `isVisible` would also be false while the header
    // itself is not on screen, and the title would then be placed over the button.
    m_label->setGeometry(m_more->isHidden() ? 28 : 54, fromBottom(6, 16), textWidth(m_label, w), 16);
    m_group->setGeometry(m_plus->isHidden() ? 28 : 54, fromBottom(h - pad - 34, 20), textWidth(m_group, w),
                         20);
}

void IconSectionHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void IconSectionHeader::contextMenuEvent(QContextMenuEvent* event)
{
    // Ignoring the event lets Qt offer it to the parent widget.
    if (!m_menuSection) {
        event->ignore();
        return;
    }
    QMenu* menu = menuWidget(sectionMenu(*m_menuSection), this);
    // `popup` returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void IconSectionHeader::showMore()
{
    iconHeaderPopMenu(m_more, menuWidget(sectionMenu(m_sectionTitle), this));
}

void IconSectionHeader::newSection()
{
    ContextActions::shared().sectionNew(nullptr);
}

void iconHeaderPopMenu(QWidget* button, QMenu* menu)
{
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(button->mapToGlobal(QPoint(0, button->height() + 2)));
}

void iconHeaderShow(IconSectionHeader& header, const IconSec& sec)
{
    header.setTopPad(sec.topPad);
    header.set(sec.group, sec.title, sec.hue);
    // Must follow `set`, which shows the button for any title. A titled section that is not a
    // favorites section loses it here.
    header.moreButton()->setVisible(sec.pinned.has_value());
    if (auto* card = qobject_cast<IconCardHeader*>(&header))
        card->apply(sec);
    header.setMenuSection(sec.pinned);
    // `set` placed the title while the options button still followed the title alone. Laying out
    // again moves the title from x 54 back to 28 when the button has just been hidden.
    header.layoutControls();
}
