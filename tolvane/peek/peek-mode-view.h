#pragma once

#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-order-editor.h"
#include "tolvane/platform/ui/segmented-control.h"

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

class LabVariant;
class QPushButton;
class QScrollArea;
class TolvaneWindow;

/// What a pane shows in Peek mode: a strip with the style bar (one segment per style, in
/// the user's order) and the Rearrange, Done and Cancel buttons, and below it a white
/// scroll area with the folder card (the selected style's view of the folder's items) and,
/// when there are favorites, the Favorites card. Every render builds new style views; a
/// change of the content width by more than 1 renders again, at most once per event-loop
/// turn. The vertical scroll bar is always shown, so a render that changes the content
/// height never changes the width. Main thread; the folder and favorites are read
/// synchronously.
class PeekModeView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeekModeView)

public:
    /// A view of `items` with the styles in the user's order and the stored style
    /// selected; nothing is rendered before it is first laid out.
    explicit PeekModeView(std::vector<LabItem> items, QWidget* parent = nullptr);
    ~PeekModeView() override;

    const std::vector<LabItem>& items() const { return m_items; }
    const std::vector<const LabVariant*>& types() const { return m_types; }
    /// The folder's name for the card's title.
    void setFolderName(const std::string& name) { m_folderName = name; }
    const std::string& folderName() const { return m_folderName; }

    SegmentedControl* bar() const { return m_bar; }
    QScrollArea* scroll() const { return m_scroll; }
    QScrollArea* barScroll() const { return m_barScroll; }
    QPushButton* rearrangeButton() const { return m_rearrangeBtn; }
    QPushButton* doneButton() const { return m_doneBtn; }
    QPushButton* cancelButton() const { return m_cancelBtn; }
    /// The order editor while rearranging, else null.
    QWidget* reorder() const { return m_reorder.widget; }
    /// The content width of the last render; 0 before the first.
    int renderedWidth() const { return m_renderedWidth; }
    /// How many renders this view has made.
    int renderCount() const { return m_renderCount; }

    /// The style bar's action: stores the selected style as the chosen one and renders.
    void styleChanged();
    /// Rearrange: the order editor replaces the style bar; Done and Cancel show.
    void rearrangeEnter();
    /// Done: saves the editor's order, rebuilds the bar and the Peek Style menus from the
    /// saved order. The cards stay as they are. Nothing without an editor.
    void rearrangeDone();
    /// Cancel: the bar again, in the order it had; nothing is written.
    void rearrangeCancel();
    /// Builds the cards for the selected style at the current width.
    void render();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupButtons();
    void rebuildBar();
    void setStripDocument(QWidget* document);
    void leaveRearranging();
    void layoutStrip();
    void renderSoon();
    int contentWidth() const;

    std::vector<LabItem> m_items;
    std::vector<const LabVariant*> m_types;
    QPointer<SegmentedControl> m_bar;
    PeekOrderEditor m_reorder;
    QScrollArea* m_barScroll = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPushButton* m_rearrangeBtn = nullptr;
    QPushButton* m_doneBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    std::string m_folderName;
    int m_selected = -1; ///< the style bar's selected segment
    int m_renderedWidth = 0;
    int m_renderCount = 0;
    bool m_renderQueued = false;
};

/// The Peek content of a pane: the computer overview at the computer root, else the
/// pane's folder's first 1000 items, in a new PeekModeView titled with the pane's folder.
namespace PeekModeBuilder {
QWidget* build(TolvaneWindow& window);
} // namespace PeekModeBuilder
