#pragma once

#include "tolvane/shell/preview-key-handler.h"
#include "tolvane/shell/tolvane-window.h"

#include "tests/support/gui-test.h"
#include "tests/support/ui-fakes.h"

#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <string>

/// A window test that counts beeps and receives the URLs the program opens.
class ActionsTest : public GuiTest {
protected:
    /// Places an outline in `pane`'s content box whose rows give the node paths `paths`,
    /// gives it the keyboard focus and selects row `selected` (none when negative).
    static QTreeView* addOutline(TolvaneWindow& pane, const std::vector<std::string>& paths, int selected)
    {
        auto* model = new QStandardItemModel;
        for (const std::string& path : paths) {
            auto* row = new QStandardItem(QString::fromStdString(path));
            row->setData(QByteArray::fromStdString(path), PreviewKeyHandler::nodePathRole);
            model->appendRow(row);
        }
        auto* outline = new QTreeView;
        model->setParent(outline);
        outline->setModel(model);
        pane.contentBox()->layout()->addWidget(outline);
        outline->show();
        outline->setFocus();
        if (selected >= 0)
            outline->setCurrentIndex(model->index(selected, 0));
        return outline;
    }

    /// True once a scan of `window` started after `generation` has landed.
    static bool refreshedSince(const TolvaneWindow& window, std::int64_t generation)
    {
        return GUI_WAIT_FOR(window.scanGeneration() > generation && !window.scanPendingGen(), 5000);
    }

    BeepCounter beeps;
    UrlRecorder urls;
};
