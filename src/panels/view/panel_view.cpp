/*
 * Keeps the tab strip and the canvas in step with the global panelTable and curPanel. Changes of
 * panel and handled commands end in redraw, which matches the tabs first and then has the canvas
 * draw. The view itself remembers only the name of the panel last shown, to know when to scroll
 * home.
 */
#include "panels/view/panel_view.h"

#include "diagrams/interaction.h"
#include "elements/element_rows.h"
#include "panels/panel_layout.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "panels/view/dialog_placement.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_menus.h"
#include "platform/scope.h"
#include "shell/shell.h"
#include "ui/prompts.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

#include <QVBoxLayout>

namespace tavrik {

// The canvas takes tabs_ as its parent, which works because tabs_ is declared, and so initialised,
// before canvas_.
PanelView::PanelView(QWidget* parent) : QWidget(parent), tabs_(new TabStrip(this)), canvas_(new PanelCanvas(tabs_))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    tabs_->adopt(canvas_);
    tabs_->onTabChosen = [this](int position, TabKind) {
        selectPanel(position);
        shell().showPane(Pane::Panel);
    };
    setFocusProxy(canvas_);
    views().placePrompt = placeConfirm;
}

void PanelView::redraw()
{
    syncTabs();
    followPropertyTarget();
    // Redrawing the same panel keeps its scroll position. The test is by name, so another panel
    // arriving at the same index also starts at the top.
    if (shownPanel_ != currentPanel().name) {
        shownPanel_ = currentPanel().name;
        canvas_->scrollHome();
    }
    canvas_->redraw();
}

void PanelView::selectPanel(int index)
{
    if (index < 0 || index >= panelCount)
        return;
    // The rows are released while curPanel still names the panel being left.
    if (index != curPanel)
        releasePanelRows();
    curPanel = index;
    redraw();
}

QImage PanelView::picture()
{
    // Locals are destroyed in reverse order, so this redraw runs after the three values below are
    // back. The deep copy returned is taken before that and does not change with it.
    const ScopeExit restore([this] { redraw(); });
    const ScopedValue noSelection(canvas_->state().selection.element, 0);
    const ScopedValue noHover(canvas_->state().selection.hovered, 0);
    const ScopedValue noDiagramHover(shell().interaction().hover.element, 0);
    redraw();
    return canvas_->image().copy();
}

bool PanelView::command(Cmd id, const CommandArgument&)
{
    if (!runPanelCommand(id, canvas_->state()))
        return false;
    redraw();
    return true;
}

void PanelView::syncTabs()
{
    while (tabs_->count() > panelCount)
        tabs_->removeTab(tabs_->count() - 1);
    // Tabs are appended in order, so index equals the count exactly when the tab is lacking;
    // existing tabs are touched only if their caption differs.
    for (int index = 0; index < panelCount; ++index) {
        const std::string& name = panelTable[index].name;
        if (index == tabs_->count())
            tabs_->addTab(name, TabKind::Panel);
        else if (tabs_->caption(index) != name)
            tabs_->setCaption(index, name);
    }
    tabs_->select(curPanel);
}

} // namespace tavrik
