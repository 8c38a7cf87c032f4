/*
 * Assembles a pane's icon view and registers, during static initialisation, the builder for the
 * icon mode and the two header kinds. `build` ties view and source together in both directions:
 * the view uses the source as delegate and model, while the source points back weakly.
 */
#include "tolvane/views/icon-view-builder.h"

#include "tolvane/shell/preview-key-handler.h"
#include "tolvane/shell/view-builders.h"
#include "tolvane/views/icon-card-header.h"
#include "tolvane/views/icon-card-layout.h"
#include "tolvane/views/icon-kinds.h"
#include "tolvane/views/icon-section-header.h"
#include "tolvane/views/icon-source-retainer.h"
#include "tolvane/views/icon-source.h"
#include "tolvane/views/tolvane-collection-view.h"

namespace {

const ViewBuilderRegistrar s_registrar(ViewMode::icon, [](const DirNodePtr& rootNode, TolvaneWindow&) {
    return IconViewBuilder::build(rootNode);
});

// Serves both header kinds; a widget that does not cast to `IconSectionHeader` is left as it is.
void showHeader(QWidget& header, const IconSec& sec)
{
    if (auto* section = qobject_cast<IconSectionHeader*>(&header))
        iconHeaderShow(*section, sec);
}

const IconKinds::Registrar s_sectionHeader(
    IconKinds::sectionHeader, []() -> QWidget* { return new IconSectionHeader; }, showHeader);
const IconKinds::Registrar s_cardHeader(
    IconKinds::cardHeader, []() -> QWidget* { return new IconCardHeader; }, showHeader);

} // namespace

namespace IconViewBuilder {

TolvaneCollectionView* build(const DirNodePtr& rootNode)
{
    auto* view = new TolvaneCollectionView;
    IconKinds::registerAll(*view);
    // At the computer root this constructor may block for up to `IconSource::downloadsWait`.
    auto source = std::make_shared<IconSource>(rootNode);
    source->setCollection(view);
    view->setDecorator(std::make_unique<IconCardLayout>());
    view->setCollectionDelegate(source.get());
    view->setModel(source.get());
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PreviewKeyHandler::markCollectionView(view);
    // Until here the local pointer is the one owner shown, and the view was given raw pointers.
    // The hand-over comes last because `source` is empty after the move.
    IconSourceRetainer::retain(view, std::move(source));
    return view;
}

} // namespace IconViewBuilder
