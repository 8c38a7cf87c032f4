#pragma once

#include "tolvane/views/cards/icon-sec.h"
#include "tolvane/views/icon-section-header.h"

#include <optional>

/// The header of a card's section at the computer root: the section header's texts with,
/// on a card's first section, a chevron that folds the card to one strip or unfolds it
/// (collapsible cards only) and a button for the card menu right after the card title,
/// and, on a titled group of the rows layout, "Show all ›" or "Show less" at the right.
/// Each change writes the card's file (or the show-all set) and refreshes every window
/// once through `cardMenuHooks().refreshAll`. Main thread.
class IconCardHeader final : public IconSectionHeader {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconCardHeader)

public:
    explicit IconCardHeader(QWidget* parent = nullptr);

    /// Shows the controls of a card section and keeps the section for the actions.
    void apply(const IconSec& sec);

    /// The base layout, then the chevron and the card options button from 6 after the
    /// group text, 24 apart, and the show-all button 28 from the right edge, centred on
    /// the title line.
    void layoutControls() override;

    /// Inverts `collapsed` in the card's file (under its lock), then refreshes every window.
    void flip();
    /// Adds the section's group to the expanded groups, or removes it, then refreshes.
    void more();
    /// Pops the card menu up just under the card options button.
    void menu();

    const std::optional<IconSec>& sec() const { return m_sec; }
    QToolButton* chevButton() const { return m_chev; }
    QToolButton* tuneButton() const { return m_tune; }
    QToolButton* allButton() const { return m_all; }

private:
    QToolButton* m_chev;
    QToolButton* m_tune;
    QToolButton* m_all;
    std::optional<IconSec> m_sec;
};
