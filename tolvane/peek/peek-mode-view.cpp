/*
 * Shows a folder as cards under a strip for choosing and ordering the styles. Resizing and showing
 * go through `renderSoon`, which queues one `render`; a click on the bar renders directly.
 * `render` builds fresh cards and swaps them in as the scroll area's document. `m_selected`
 * indexes `m_types`, so the two must change together: `rebuildBar` sets the index again after a
 * new order is loaded. The strip holds either the bar or the order editor, both placed by
 * `setStripDocument`.
 */
#include "tolvane/peek/peek-mode-view.h"

#include "tolvane/core/settings.h"
#include "tolvane/peek/lab-animate.h"
#include "tolvane/peek/peek-card.h"
#include "tolvane/peek/peek-pinned-view.h"
#include "tolvane/peek/peek-plate.h"
#include "tolvane/peek/peek-style-views.h"
#include "tolvane/peek/styles/peek-order.h"
#include "tolvane/platform/ui/segmented-control.h"
#include "tolvane/platform/ui/ui-discard.h"
#include "tolvane/platform/ui/ui-style.h"
#include "tolvane/shell/menu-setup.h"
#include "tolvane/shell/tolvane-window.h"
#include "tolvane/shell/view-builders.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int kStripTop = 6;
constexpr int kStripHeight = 32;
// The strip ends at 6 + 32 = 38, which leaves a gap of 4 above the scroll area.
constexpr int kScrollTop = 42;

// Registers the builder during static initialisation. The node is not used: `build` takes the
// folder from the window.
const ViewBuilderRegistrar s_registrar(ViewMode::peek, [](const DirNodePtr&, TolvaneWindow& window) {
    return PeekModeBuilder::build(window);
});

QPushButton* stripButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFont(uiSystemFont(11));
    // Clicking a strip button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->resize(button->sizeHint());
    return button;
}

/// The title of the folder card: the drives title when a drive is among the items, else
/// the items title with the folder's name for "{folder}", else the folder's name.
QString folderCardTitle(const std::vector<LabItem>& items, const std::string& folderName)
{
    const auto settings = Settings::current();
    const bool drives =
        std::any_of(items.begin(), items.end(), [](const LabItem& item) { return item.isDrive(); });
    if (drives)
        return QString::fromStdString(settings->drivesTitle);
    std::string title = settings->itemsTitle;
    const std::string placeholder = "{folder}";
    // With the name "Docs", "In {folder}" becomes "In Docs". The search goes on behind the
    // inserted name, so a folder itself called "{folder}" does not loop for ever.
    for (std::size_t at = title.find(placeholder); at != std::string::npos;
         at = title.find(placeholder, at + folderName.size())) {
        title.replace(at, placeholder.size(), folderName);
    }
    return labText(title.empty() ? folderName : title);
}

} // namespace

PeekModeView::PeekModeView(std::vector<LabItem> items, QWidget* parent)
    : QWidget(parent), m_items(std::move(items)), m_types(peekOrderedTypes())
{
    // The widget is still hidden, so Qt holds the resize event back until it is shown;
    // `resizeEvent` needs the scroll areas and buttons made below.
    resize(800, 600);

    m_barScroll = new QScrollArea(this);
    m_barScroll->setFrameShape(QFrame::NoFrame);
    m_barScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_barScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_barScroll->setWidgetResizable(false);
    m_barScroll->viewport()->setAutoFillBackground(false);
    m_barScroll->setAutoFillBackground(false);
    m_barScroll->viewport()->installEventFilter(this);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    // Always on: a bar that came and went with the content height would change the
    // width, render again and could change the height back, without end.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette white = m_scroll->viewport()->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_scroll->viewport()->setPalette(white);
    m_scroll->viewport()->setBackgroundRole(QPalette::Window);
    m_scroll->viewport()->setAutoFillBackground(true);

    // The buttons come first: `rebuildBar` ends in `layoutStrip`, which uses all three.
    setupButtons();
    rebuildBar();
}

PeekModeView::~PeekModeView() = default;

void PeekModeView::setupButtons()
{
    m_rearrangeBtn = stripButton(QStringLiteral("Rearrange"), this);
    m_doneBtn = stripButton(QStringLiteral("Done"), this);
    m_cancelBtn = stripButton(QStringLiteral("Cancel"), this);
    m_doneBtn->setShortcut(QKeySequence(Qt::Key_Return));
    m_cancelBtn->setShortcut(QKeySequence(Qt::Key_Escape));
    // A hidden button's shortcut does not fire, so Return and Escape act here only while
    // rearranging.
    m_doneBtn->hide();
    m_cancelBtn->hide();
    connect(m_rearrangeBtn, &QPushButton::clicked, this, &PeekModeView::rearrangeEnter);
    connect(m_doneBtn, &QPushButton::clicked, this, &PeekModeView::rearrangeDone);
    connect(m_cancelBtn, &QPushButton::clicked, this, &PeekModeView::rearrangeCancel);
}

void PeekModeView::rebuildBar()
{
    QStringList titles;
    for (const LabVariant* style : m_types)
        titles.push_back(labText(std::string(style->title())));
    auto* bar = new SegmentedControl(titles, uiSystemFont(11));
    // The first segment stands when no style is stored or the stored one is not in the list.
    int selected = 0;
    if (const auto chosen = peekStyleChosen())
        for (std::size_t i = 0; i < m_types.size(); ++i)
            if (m_types[i]->title() == *chosen) {
                selected = static_cast<int>(i);
                break;
            }
    bar->setSelectedSegment(selected);
    m_selected = selected;
    // Sized before it goes into the strip, which centres it by its height.
    bar->resize(bar->sizeHint());
    connect(bar, &SegmentedControl::activated, this, [this] { styleChanged(); });
    m_bar = bar;
    setStripDocument(bar);
}

void PeekModeView::setStripDocument(QWidget* document)
{
    // The document is placed at (4, centred) of the strip by a holder around it.
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    document->setParent(holder);
    // A document 22 high goes to y 5.
    document->move(4, (kStripHeight - document->height()) / 2);
    document->show();
    holder->resize(document->width() + 8, kStripHeight);
    uiReplaceDocument(m_barScroll, holder);
    holder->setAutoFillBackground(false);
    layoutStrip();
}

void PeekModeView::styleChanged()
{
    if (!m_bar)
        return;
    m_selected = m_bar->selectedSegment();
    // Stored by title rather than by index, so the choice survives a new order.
    if (m_selected >= 0 && m_selected < static_cast<int>(m_types.size()))
        peekStyleChoose(std::string(m_types[static_cast<std::size_t>(m_selected)]->title()));
    render();
}

void PeekModeView::rearrangeEnter()
{
    if (m_reorder.widget)
        return;
    std::vector<std::string> names;
    for (const LabVariant* style : m_types)
        names.emplace_back(style->title());
    m_reorder = peekMakeOrderEditor(names);
    if (!m_reorder.widget)
        return;
    setStripDocument(m_reorder.widget);
    m_rearrangeBtn->hide();
    m_doneBtn->show();
    m_cancelBtn->show();
    // Laid out again because the set of shown buttons has changed since `setStripDocument` did it.
    layoutStrip();
}

void PeekModeView::rearrangeDone()
{
    if (!m_reorder.widget || !m_reorder.names)
        return;
    // The names are read while the editor still exists; `leaveRearranging` discards it. The types
    // are then reloaded before that call rebuilds the bar from them.
    peekOrderSave(m_reorder.names());
    m_types = peekOrderedTypes();
    MenuSetup::refreshPeekStyleMenu();
    leaveRearranging();
}

void PeekModeView::rearrangeCancel()
{
    if (!m_reorder.widget)
        return;
    leaveRearranging();
}

void PeekModeView::leaveRearranging()
{
    // Cleared first, so that this view no longer refers to the editor when it is discarded.
    m_reorder = {};
    rebuildBar(); // discards the editor with the strip's old document
    m_rearrangeBtn->show();
    m_doneBtn->hide();
    m_cancelBtn->hide();
    layoutStrip();
}

void PeekModeView::layoutStrip()
{
    int x = width() - 8;
    for (QPushButton* button : {m_cancelBtn, m_doneBtn, m_rearrangeBtn}) {
        // `isHidden` tells whether the button itself was hidden; `isVisible` would also be false
        // for every button until the window shows.
        if (button->isHidden())
            continue;
        const QSize size = button->sizeHint();
        button->setGeometry(x - size.width(), kStripTop + (kStripHeight - size.height()) / 2, size.width(),
                            size.height());
        x -= size.width() + 6;
    }
    // At width 800 with only a 90 wide Rearrange button, the button starts at 702 and `x` ends at
    // 696, so the bar's area is 684 wide and stops at 692.
    m_barScroll->setGeometry(8, kStripTop, std::max(x - 12, 100), kStripHeight);
}

int PeekModeView::contentWidth() const
{
    return m_scroll->viewport()->width();
}

void PeekModeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutStrip();
    m_scroll->setGeometry(0, kScrollTop, width(), std::max(0, height() - kScrollTop));
    renderSoon();
}

void PeekModeView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    renderSoon();
}

void PeekModeView::renderSoon()
{
    // A live resize sends many resizes per turn: the cards are built once, on the next
    // turn, for the width then in force.
    if (m_renderQueued)
        return;
    m_renderQueued = true;
    // With this view as the context, Qt drops the queued call if the view is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before rendering, so that a resize during the render can queue another
            // check.
            m_renderQueued = false;
            // After a render at 785, a width of 786 keeps the cards and 787 renders. A hidden view
            // skips this turn; `showEvent` queues it again.
            if (isVisible() && std::abs(contentWidth() - m_renderedWidth) > 1)
                render();
        },
        Qt::QueuedConnection);
}

void PeekModeView::render()
{
    // The bar's selection, kept while the order editor stands in for the bar.
    if (m_selected < 0 || m_selected >= static_cast<int>(m_types.size()))
        return;
    const LabVariant& style = *m_types[static_cast<std::size_t>(m_selected)];
    const int width = contentWidth();
    labSetVisibleHeightCap(460);
    // The 32 is the column's margin of 16 on either side: at width 785 the cards are 753 wide and
    // fill the column exactly.
    QWidget* body = PeekStyleViews::build(style, m_items, width - 32);
    std::vector<PeekCard*> cards{new PeekCard(folderCardTitle(m_items, m_folderName), body, width - 32)};
    // A null view means no second card.
    if (QWidget* favorites = peekPinnedView(width - 32, style))
        cards.push_back(
            new PeekCard(QString::fromStdString(Settings::current()->favoritesTitle), favorites, width - 32));
    uiReplaceDocument(m_scroll, new PeekComposite(cards, width));
    // Read again after the swap, so later resizes are compared with the width that holds now.
    m_renderedWidth = contentWidth();
    ++m_renderCount;
}

bool PeekModeView::eventFilter(QObject* watched, QEvent* event)
{
    // The strip scrolls sideways only: a plain wheel turn moves it sideways.
    if (watched == m_barScroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        QScrollBar* bar = m_barScroll->horizontalScrollBar();
        // One wheel notch of 120 moves the strip by 60, towards the start when positive; the
        // scroll bar keeps the value in its range. A sideways delta wins over a vertical one.
        bar->setValue(bar->value() - (delta.x() != 0 ? delta.x() : delta.y()) / 2);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

namespace PeekModeBuilder {

QWidget* build(TolvaneWindow& window)
{
    std::vector<LabItem> items =
        window.isComputerRoot() ? labDataOverview() : labChildItems(window.rootPath(), 1000);
    auto* view = new PeekModeView(std::move(items));
    // The name has to be set before the first render, which puts it in the card's title; the
    // constructor renders nothing, so this is early enough. Without a root node it stays empty.
    if (window.rootNode())
        view->setFolderName(window.rootNode()->name);
    return view;
}

} // namespace PeekModeBuilder
