/*
 * Places the pane object's content box under a header for the view's lifetime and keeps the pane
 * object's pointer to its view current.
 */
#include "tolvane/shell/pane-view.h"

#include "tolvane/shell/pane-header.h"

#include <QVBoxLayout>

PaneView::PaneView(TolvaneWindowPtr host, TolvaneWindow* owner) : m_host(std::move(host))
{
    setMinimumSize(240, 160);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new PaneHeader(m_host, owner, this);
    layout->addWidget(m_header);
    if (QWidget* box = m_host->contentBox()) {
        layout->addWidget(box, 1);
        box->show();
    }
    m_host->setPane(this);
}

PaneView::~PaneView()
{
    // Another view may have taken the box since, so only one still parented here is detached,
    // before QWidget's destructor deletes the remaining children.
    if (QWidget* box = m_host->contentBox(); box != nullptr && box->parentWidget() == this) {
        box->hide();
        box->setParent(nullptr);
    }
    if (m_host->pane() == this)
        m_host->setPane(nullptr);
}

void PaneView::showMode(ViewMode mode)
{
    m_header->showMode(mode);
}
