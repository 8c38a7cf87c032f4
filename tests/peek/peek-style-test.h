#pragma once

#include "tests/peek/peek-fixture.h"
#include "tolvane/peek/items/lab-item.h"
#include "tolvane/peek/peek-button.h"
#include "tolvane/peek/peek-label.h"

#include <QWidget>

#include <string>
#include <vector>

/// Helpers for the tests of the style views: a small tree to open, the pieces a user sees,
/// found as a user would find them (by their text), and clicks delivered to them.

/// top/a/b/c/deep.txt with a sibling folder a/x and files at two levels (a/file.txt,
/// top.txt), and an empty folder top/z.
class StyleViewTest : public PeekTest {
protected:
    StyleViewTest()
    {
        tree.write("top/a/b/c/deep.txt", "");
        tree.mkdir("top/a/x");
        tree.write("top/a/file.txt", "x");
        tree.write("top/top.txt", "x");
        tree.mkdir("top/z");
    }

    /// The level-0 items: the children of top.
    std::vector<LabItem> top() const { return labChildItems(tree.path("top"), 1000); }
    std::string path(const std::string& relative) const { return tree.path("top/" + relative); }
    /// The item of `relative` (below top), named by its last component.
    LabItem at(const std::string& relative) const
    {
        const std::string full = path(relative);
        return labStat(full, full.substr(full.rfind('/') + 1));
    }
};

/// The widgets of type T directly inside `parent`.
template <typename T> std::vector<T*> directChildren(const QWidget* parent)
{
    std::vector<T*> out;
    for (T* child : parent->findChildren<T*>(Qt::FindDirectChildrenOnly))
        out.push_back(child);
    return out;
}

/// The texts of every label inside `view`, in creation order.
inline std::vector<std::string> labelTexts(const QWidget* view)
{
    std::vector<std::string> out;
    for (const PeekLabel* label : view->findChildren<PeekLabel*>())
        out.push_back(label->text().toStdString());
    return out;
}

/// The text of the first label directly inside `view`: the title of a level, card or pane.
inline std::string titleOf(const QWidget* view)
{
    const auto labels = directChildren<PeekLabel>(view);
    return labels.empty() ? std::string("<no label>") : labels.front()->text().toStdString();
}

/// The tile (a button with a plate) inside `view` whose caption reads `name`, or null.
inline PeekButton* tileNamed(const QWidget* view, const std::string& name)
{
    for (PeekButton* button : view->findChildren<PeekButton*>())
        for (const PeekLabel* label : directChildren<PeekLabel>(button))
            if (label->text().toStdString() == name && button->width() >= 124)
                return button;
    return nullptr;
}

/// Presses the left button on the tile of `name` inside `view`, as a user does; false
/// when there is no such tile.
inline bool clickTile(const QWidget* view, const std::string& name)
{
    PeekButton* tile = tileNamed(view, name);
    if (!tile)
        return false;
    QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(60, 50));
    return true;
}

/// The paths of a trail of items.
template <typename Items> std::vector<std::string> pathsOf(const Items& items)
{
    std::vector<std::string> out;
    for (const auto& item : items)
        out.push_back(item.path);
    return out;
}
