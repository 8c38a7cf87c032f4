#pragma once

#include "tolvane/peek/flipped-view.h"

#include <QPointer>
#include <QString>
#include <utility>
#include <vector>

/// A titled rounded card of the Peek mode view that follows its content's height: the
/// title (14 px bold) 14 from its top, the content 42 from its top and 12 below it. A
/// content that changes its height refits the card at once. Main thread.
class PeekCard final : public FlippedView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeekCard)

public:
    /// A card `width` wide holding `content` (which keeps its size) at (0, 42).
    PeekCard(const QString& title, QWidget* content, int width, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    /// The card's height becomes the content's height + 54, when that differs by more than 0.5;
    /// a content wider than the card (Columns Drill's columns) widens it, never below the
    /// width it was made with.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_content;
    int m_width;
};

/// The column of cards in the Peek mode view's scroll area: each card 16 from the left,
/// 16 apart, the first 16 from the top; it follows its cards' heights. Empty space shows
/// the pane's background menu. Main thread.
class PeekComposite final : public FlippedView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeekComposite)

public:
    PeekComposite(const std::vector<PeekCard*>& cards, int width, QWidget* parent = nullptr);

    const std::vector<QPointer<PeekCard>>& cards() const { return m_cards; }
    /// Places the cards; the height becomes their column's, when that differs by more than 0.5.
    void stack();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::vector<QPointer<PeekCard>> m_cards;
    int m_width;
};

/// The favorites sections inside the Favorites card: each section's header bar, 32 below
/// it its body, 8 below that the next bar; bars and bodies keep their x. It follows the
/// bodies' heights. Main thread.
class PeekSectionStack final : public FlippedView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeekSectionStack)

public:
    using Part = std::pair<QWidget*, QWidget*>; ///< (bar, body)

    PeekSectionStack(const std::vector<Part>& parts, int width, QWidget* parent = nullptr);

    const std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>>& parts() const { return m_parts; }
    void stack();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> m_parts;
    int m_width;
};
