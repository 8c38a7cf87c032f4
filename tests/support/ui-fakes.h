#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

class QWidget;

/// Receives every URL that the program asks the desktop to open, for as long as it
/// lives, in place of the desktop's applications.
class UrlRecorder final : public QObject {
    Q_OBJECT

public:
    /// Handles the "file" scheme (and the others given).
    explicit UrlRecorder(const QStringList& schemes = {QStringLiteral("file")});
    ~UrlRecorder() override;

    const std::vector<QUrl>& urls() const { return m_urls; }
    /// The local paths of the file URLs opened, as bytes.
    std::vector<std::string> paths() const;

public Q_SLOTS:
    void open(const QUrl& url);

private:
    QStringList m_schemes;
    std::vector<QUrl> m_urls;
};

/// Counts the system beeps for as long as it lives.
class BeepCounter final {
public:
    BeepCounter();
    ~BeepCounter();
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;

    int count() const { return m_count; }

private:
    int m_count = 0;
};

/// Runs `answer` with the next modal dialog as soon as it shows (within 5 s); the dialog
/// is then left to `answer`, which should end it.
void whenModalOpens(std::function<void(QWidget* dialog)> answer);

/// Answers the next modal dialog (an alert) with OK, once it shows: adds one to `count`
/// and keeps the texts of its labels, one a line, in `text`.
void acceptNextAlert(int& count, QString& text);
/// Answers the next modal dialog with OK, once it shows, keeping the texts of its labels.
void acceptNextAlert(QStringList& labels);

/// The texts of every label of `dialog`, in creation order.
QStringList labelTexts(const QWidget* dialog);

/// Clicks the button titled `title` of `dialog`.
void clickButton(QWidget* dialog, const QString& title);
