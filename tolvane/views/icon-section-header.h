#pragma once

#include <QWidget>
#include <optional>
#include <string>

class QMenu;
class QToolButton;
class UiLabel;
struct IconSec;

/// The header of a folder or favorites section of the icon view: an optional group line
/// (bold, 14), an optional section title in the section's hue, an options button that
/// opens the favorites-section menu and, under the favorites title only, a button that
/// starts a new favorites section. Headers are reused: whoever hands one out sets every
/// text and visibility again (`iconHeaderShow`). Main thread.
class IconSectionHeader : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconSectionHeader)

public:
    explicit IconSectionHeader(QWidget* parent = nullptr);

    /// The section title last set; the options button's menu is that section's.
    const std::string& sectionTitle() const { return m_sectionTitle; }
    void setSectionTitle(std::string title) { m_sectionTitle = std::move(title); }
    /// Extra space above the group line.
    double topPad() const { return m_topPad; }
    void setTopPad(double pad);

    /// Fills the texts: the title coloured by `hue` (else secondary), the group line and
    /// the title each hidden when empty, the options button hidden without a title, the
    /// new-section button shown only when `group` is the favorites title of the settings.
    virtual void set(const std::string& group, const std::string& title, std::optional<double> hue);

    /// The favorites section whose menu a right-click on the header shows; none for none.
    void setMenuSection(std::optional<std::string> section) { m_menuSection = std::move(section); }

    /// Places the controls for the current size (y from the bottom edge in the numbers):
    /// options button (28, 3), new-section button (28, H − topPad − 35), both 22 × 22; the
    /// title at x 28 (54 with the options button), y 6, 16 high; the group line at x 28
    /// (54 with the new-section button), y H − topPad − 34, 20 high; texts as wide as they
    /// are plus 2, at most W − 90 and never below 0.
    virtual void layoutControls();

    /// The favorites-section menu of `sectionTitle` pops up just under the options button.
    void showMore();
    /// Asks for a name and adds an empty favorites section (the context actions' New Section).
    void newSection();

    UiLabel* groupLabel() const { return m_group; }
    UiLabel* titleLabel() const { return m_label; }
    QToolButton* moreButton() const { return m_more; }
    QToolButton* plusButton() const { return m_plus; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    /// A borderless image button showing `symbol` in the secondary colour.
    QToolButton* imageButton(const char* symbol, const QString& tip);
    /// A borderless title button in the secondary colour, system font 11 medium.
    QToolButton* titleButton();

private:
    UiLabel* m_group;
    UiLabel* m_label;
    QToolButton* m_more;
    QToolButton* m_plus;
    std::string m_sectionTitle;
    double m_topPad = 0;
    std::optional<std::string> m_menuSection;
};

/// Pops `menu` up with its top left corner 2 below the lower left corner of `button`;
/// the menu closes itself and goes when an item is chosen or it is dismissed.
void iconHeaderPopMenu(QWidget* button, QMenu* menu);

/// Readies a header for `sec` as the icon view hands it out: its top space and texts, the
/// options button only for a favorites section, the card controls on a card header, and
/// the favorites-section menu on right-click.
void iconHeaderShow(IconSectionHeader& header, const IconSec& sec);
