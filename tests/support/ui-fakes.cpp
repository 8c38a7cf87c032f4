/*
 * Replaces the desktop's side of a window test: opened URLs and beeps go to recorders, and modal
 * dialogs are answered from a timer. Each recorder installs its handler on construction and
 * removes it on destruction. An answer must be armed before the action that opens the dialog,
 * because that action may block until the dialog ends.
 */
#include "tests/support/ui-fakes.h"

#include "tolvane/platform/ui/ui-app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QTimer>
#include <memory>

UrlRecorder::UrlRecorder(const QStringList& schemes) : m_schemes(schemes)
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlRecorder::~UrlRecorder()
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

std::vector<std::string> UrlRecorder::paths() const
{
    std::vector<std::string> paths;
    // Decoding the percent-encoded form gives the raw bytes, so file names that are not valid
    // UTF-8 survive.
    for (const QUrl& url : m_urls)
        paths.push_back(
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    return paths;
}

void UrlRecorder::open(const QUrl& url)
{
    m_urls.push_back(url);
}

BeepCounter::BeepCounter()
{
    uiSetBeepHandler([this] { ++m_count; });
}

BeepCounter::~BeepCounter()
{
    uiSetBeepHandler({});
}

void whenModalOpens(std::function<void(QWidget*)> answer)
{
    // Polled from inside the dialog's own event loop.
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, answer = std::move(answer)] {
        QWidget* dialog = QApplication::activeModalWidget();
        // 500 ticks of 10 ms make the 5 s limit; after that the timer goes away and `answer` is
        // never called.
        if (dialog == nullptr && ++*tries < 500)
            return;
        // Stopped first, since `answer` may run an event loop in which the timer would fire again.
        poll->stop();
        poll->deleteLater();
        if (dialog != nullptr)
            answer(dialog);
    });
    poll->start(10);
}

void acceptNextAlert(int& count, QString& text)
{
    whenModalOpens([&count, &text](QWidget* dialog) {
        ++count;
        text = labelTexts(dialog).join(QLatin1Char('\n'));
        clickButton(dialog, QStringLiteral("OK"));
    });
}

void acceptNextAlert(QStringList& labels)
{
    whenModalOpens([&labels](QWidget* dialog) {
        labels = labelTexts(dialog);
        clickButton(dialog, QStringLiteral("OK"));
    });
}

QStringList labelTexts(const QWidget* dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

void clickButton(QWidget* dialog, const QString& title)
{
    // Returns after the first match, as the click may destroy the dialog's other buttons.
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text() == title) {
            button->click();
            return;
        }
}
