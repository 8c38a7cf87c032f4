#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QStackedLayout;

/// What the preview window shows for one item: a picture when there is one, else the
/// start of a text, else the item's large icon with its kind and size.
struct UiPreviewContent {
    QString title;               ///< the window's title: the item's name
    QImage image;                ///< a picture, scaled to fit the window; shown when not null
    std::optional<QString> text; ///< the start of a text file; shown when present and there is no picture
    QPixmap icon;                ///< otherwise the item's large icon,
    QString kind;                ///< its kind
    QString size;                ///< and its size (empty when unknown)
};

/// The preview window of the program: one window for the process, made on first use,
/// that shows one item at a time. The space bar and Escape close it. Main thread.
class UiPreviewPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UiPreviewPanel)

public:
    /// The panel, made hidden on first use; it lives until the application ends.
    static UiPreviewPanel* shared();
    /// True once the panel has been made.
    static bool sharedExists();

    /// Shows `content`, brings the panel to the front and makes it the active window.
    void present(const UiPreviewContent& content);
    /// Shows `image` in place of what the panel shows now (a picture decoded after the
    /// panel opened); the window takes the picture's proportions.
    void setImage(const QImage& image);
    /// Hides the panel and gives the activation back to the window that had it before.
    void orderOut();

    /// What the panel shows.
    const UiPreviewContent& content() const { return m_content; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    UiPreviewPanel();
    void showPage();
    QSize preferredSize() const;
    void scaleImage();

    UiPreviewContent m_content;
    QStackedLayout* m_pages = nullptr;
    QLabel* m_picture = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_details = nullptr;
    QPointer<QWidget> m_previous;
};
