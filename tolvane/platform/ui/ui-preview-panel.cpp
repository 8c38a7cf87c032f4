/*
 * Shows one item at a time in a single window with three stacked pages: picture, text, and icon
 * with details. present stores the content and places the window if it was hidden, then showPage
 * picks the page; setImage replaces only the picture, which wins over the text when not null. The
 * full image stays in m_content, so scaleImage fits it afresh after a resize. orderOut only hides
 * the window, leaving it ready for the next present.
 */
#include "tolvane/platform/ui/ui-preview-panel.h"

#include "tolvane/platform/ui/ui-app.h"
#include "tolvane/platform/ui/ui-style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr QSize kTextSize(640, 480);
constexpr QSize kLargestPicture(960, 720);
constexpr QSize kSmallest(320, 240);

QPointer<UiPreviewPanel>& sharedPanel()
{
    static QPointer<UiPreviewPanel> s_panel;
    return s_panel;
}

} // namespace

UiPreviewPanel* UiPreviewPanel::shared()
{
    if (sharedPanel() == nullptr) {
        sharedPanel() = new UiPreviewPanel;
        // The panel has no parent to delete it, so teardown does. The QPointer reads null once the
        // panel is gone, and deleting null does nothing.
        uiAppAtTeardown([] { delete sharedPanel().data(); });
    }
    return sharedPanel();
}

bool UiPreviewPanel::sharedExists()
{
    return sharedPanel() != nullptr;
}

UiPreviewPanel::UiPreviewPanel() : QWidget(nullptr, Qt::Window)
{
    setMinimumSize(kSmallest);
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);

    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(1, 1);
    // The label's size hint follows its pixmap and would keep the window from shrinking below the
    // picture; with the hint ignored the layout alone decides.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_pages->addWidget(m_picture);

    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Space and Escape must reach the panel's keyPressEvent; a focused text view would take Space
    // for scrolling.
    m_text->setFocusPolicy(Qt::NoFocus);
    m_text->document()->setDocumentMargin(12);
    m_pages->addWidget(m_text);

    auto* info = new QWidget(this);
    auto* column = new QVBoxLayout(info);
    column->addStretch(1);
    m_icon = new QLabel(info);
    m_icon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_icon);
    column->addSpacing(12);
    m_name = new QLabel(info);
    // Plain text, so a name containing markup characters shows as written.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setFont(uiSystemFont(15, QFont::Bold));
    m_name->setWordWrap(true);
    column->addWidget(m_name);
    m_details = new QLabel(info);
    m_details->setTextFormat(Qt::PlainText);
    m_details->setAlignment(Qt::AlignCenter);
    m_details->setFont(uiSystemFont(12));
    QPalette secondary = m_details->palette();
    secondary.setColor(QPalette::WindowText, uiSecondaryLabelColor());
    m_details->setPalette(secondary);
    column->addWidget(m_details);
    column->addStretch(1);
    // The third page added, which showPage selects as index 2, so the order of the addWidget calls
    // matters.
    m_pages->addWidget(info);
}

void UiPreviewPanel::present(const UiPreviewContent& content)
{
    m_content = content;
    // A panel already on screen keeps its frame and the window it will return to.
    if (!isVisible()) {
        QWidget* active = QApplication::activeWindow();
        m_previous = active != this ? active : nullptr;
        // Over the window it previews for, else in the middle of the screen.
        QRect area = m_previous != nullptr ? m_previous->frameGeometry() : QRect();
        if (area.isEmpty())
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                area = screen->availableGeometry();
        QRect frame(QPoint(0, 0), preferredSize());
        frame.moveCenter(area.center());
        setGeometry(frame);
    }
    showPage();
    show();
    raise();
    activateWindow();
}

void UiPreviewPanel::setImage(const QImage& image)
{
    m_content.image = image;
    if (!image.isNull()) {
        // The window grows or shrinks about its centre; a null image leaves the frame alone.
        QRect frame = geometry();
        const QPoint centre = frame.center();
        frame.setSize(preferredSize());
        frame.moveCenter(centre);
        setGeometry(frame);
    }
    showPage();
}

QSize UiPreviewPanel::preferredSize() const
{
    if (m_content.image.isNull())
        return kTextSize;
    // A picture's proportions, no larger than the picture itself.
    QSize shown = (QSizeF(m_content.image.size()) / devicePixelRatioF()).toSize();
    // A 4000 by 2000 picture at ratio 2 is 2000 by 1000 logical pixels and scales to 960 by 480.
    // One of 100 by 50 at ratio 1 is not scaled, but the result is raised to 320 by 240.
    if (shown.width() > kLargestPicture.width() || shown.height() > kLargestPicture.height())
        shown.scale(kLargestPicture, Qt::KeepAspectRatio);
    return shown.expandedTo(kSmallest);
}

void UiPreviewPanel::orderOut()
{
    hide();
    // m_previous reads null if that window was destroyed meanwhile, and a hidden one is not
    // activated.
    if (m_previous != nullptr && m_previous->isVisible())
        m_previous->activateWindow();
    m_previous = nullptr;
}

void UiPreviewPanel::showPage()
{
    setWindowTitle(m_content.title);
    if (!m_content.image.isNull()) {
        m_pages->setCurrentWidget(m_picture);
        scaleImage();
    } else if (m_content.text) {
        m_text->setPlainText(*m_content.text);
        m_pages->setCurrentWidget(m_text);
    } else {
        m_icon->setPixmap(m_content.icon);
        m_name->setText(m_content.title);
        QStringList lines{m_content.kind};
        if (!m_content.size.isEmpty())
            lines << m_content.size;
        m_details->setText(lines.join(QLatin1Char('\n')));
        m_pages->setCurrentIndex(2);
    }
}

void UiPreviewPanel::scaleImage()
{
    if (m_content.image.isNull())
        return;
    // Scaled down to fit, never up: a small picture shows at its own size.
    const qreal ratio = devicePixelRatioF();
    // The room is in device pixels: a 400 by 300 label at ratio 2 offers 800 by 600, so a 1600 by
    // 800 image becomes 800 by 400 and, with the ratio set on the pixmap, covers 400 by 200 of the
    // label.
    const QSize room = m_picture->size() * ratio;
    QImage fitted = m_content.image;
    if (fitted.width() > room.width() || fitted.height() > room.height())
        fitted = fitted.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(fitted);
    pixmap.setDevicePixelRatio(ratio);
    m_picture->setPixmap(pixmap);
}

void UiPreviewPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Escape) {
        orderOut();
        return;
    }
    QWidget::keyPressEvent(event);
}

void UiPreviewPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scaleImage();
}
