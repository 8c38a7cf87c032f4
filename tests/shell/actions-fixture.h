#pragma once

#include "tolvane/core/pinned-file.h"
#include "tolvane/shell/preview-key-handler.h"
#include "tolvane/shell/tolvane-window.h"

#include "tests/support/gui-test.h"
#include "tests/support/ui-fakes.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <string>

/// The sections of the favorites file as "Title: path path" lines.
inline std::vector<std::string> sections()
{
    std::vector<std::string> lines;
    for (const PinnedSec& sec : pinnedRead().secs) {
        std::string line = sec.title + ":";
        for (const std::string& path : sec.paths)
            line += " " + path;
        lines.push_back(line);
    }
    return lines;
}

/// Answers the next prompt with `text`, or cancels it when `text` is none.
inline void answerPrompt(std::optional<QString> text)
{
    whenModalOpens([text](QWidget* dialog) {
        if (!text) {
            clickButton(dialog, QStringLiteral("Cancel"));
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("promptField"))->setText(*text);
        clickButton(dialog, QStringLiteral("OK"));
    });
}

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
