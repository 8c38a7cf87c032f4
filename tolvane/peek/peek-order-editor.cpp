/*
 * Builds the order editor through one replaceable maker kept for the whole program, or as a
 * ReorderBar while that maker is empty.
 */
#include "tolvane/peek/peek-order-editor.h"

#include "tolvane/peek/reorder-bar.h"

namespace {

PeekOrderEditorMaker& maker()
{
    static PeekOrderEditorMaker s_maker;
    return s_maker;
}

} // namespace

PeekOrderEditor peekMakeOrderEditor(const std::vector<std::string>& names)
{
    if (maker())
        return maker()(names);
    auto* bar = new ReorderBar(names);
    // The callback holds a QPointer, so calling it after the bar is deleted gives an empty list.
    return PeekOrderEditor{
        bar, [bar = QPointer<ReorderBar>(bar)] { return bar ? bar->names() : std::vector<std::string>{}; }};
}

void peekSetOrderEditorMaker(PeekOrderEditorMaker made)
{
    maker() = std::move(made);
}
