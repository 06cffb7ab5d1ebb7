/*
 * Divides the window into a left column, a right column and a bottom strip, and decides which view
 * shows in each. The views are created once, entered in views(), and found again there by the
 * layout and show methods, so they have to exist before these are called. The diagram canvas moves
 * between two tab strips, and the Trace and the Guide trade places between the document tabs and
 * the bottom strip. layoutPanes turns the current vista's shares into pixels on each resize.
 */
#include "frame/pane_area.h"

#include "data/view/sheet_canvas.h"
#include "diagrams/view/diagram_canvas.h"
#include "diagrams/view/editor_input.h"
#include "documents/view/formula_window.h"
#include "documents/view/guide_window.h"
#include "documents/view/pad_window.h"
#include "documents/view/report_window.h"
#include "documents/view/trace_window.h"
#include "frame/frame.h"
#include "panels/view/panel_view.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

#include <QPainter>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrik {

namespace {

constexpr int shareStep = 5;
constexpr int minPadWidth = 250;
constexpr int minLowerHeight = 100;
constexpr int dividerWidth = 1;

constexpr Pane allPanes[] = {Pane::Pad0,   Pane::Pad1,  Pane::Pad2,  Pane::Pad3,    Pane::Formula, Pane::Trace,
                             Pane::Report, Pane::Guide, Pane::Panel, Pane::Diagram, Pane::Sheet};

/// In the order of RightStrip.
std::array<TabStrip*, 4> rightStrips()
{
    return {views().sheetTabs, views().docTabs, views().venueTabs, views().viewTabs};
}

void changeShare(int& share, int steps)
{
    // A share outside the range is brought to its edge before the steps count: -20 and one step
    // give 5, not 0. With no steps the stored share is still corrected.
    share = std::clamp(std::clamp(share, 0, wholeShare) + shareStep * steps, 0, wholeShare);
}

/// Qt lays a hidden widget out only when it is shown, but the canvases draw and measure while they are hidden.
void place(QWidget& strip, const QRect& rect)
{
    strip.setGeometry(rect);
    if (QLayout* layout = strip.layout(); layout && !strip.isVisible()) {
        layout->invalidate();
        layout->activate();
    }
}

} // namespace

PaneArea::PaneArea(QWidget* parent)
    : QWidget(parent), bottom_(new QWidget(this)), bottomLayout_(new QVBoxLayout(bottom_))
{
    // The Trace comes first, since it receives the messages.
    views().trace = new TraceWindow(bottom_);
    // The row left free at the top is where paintEvent draws the horizontal line.
    bottomLayout_->setContentsMargins(0, dividerWidth, 0, 0);
    createLeftColumn();
    createRightColumn();
    for (const Pane pane : documentPanes)
        documentWindow(pane)->setFrameShape(QFrame::NoFrame);

    showLeft(Pane::Pad0);
    showSideDocument(Pane::Report);
    showRight(RightStrip::Sheets);
    setMinimumSize(2 * minPadWidth, 2 * minLowerHeight);
}

void PaneArea::createLeftColumn()
{
    // Pads first and Formula after them: showLeft passes an editor number to select as the tab
    // index, so this order has to match.
    TabStrip* tabs = views().padTabs = new TabStrip(this);
    for (int pad = 0; pad < padCount; ++pad)
        tabs->addTab("Python 0", tabKindAt(TabKind::Pad, pad));
    tabs->addTab("Formula", TabKind::Formula);
    for (int pad = 0; pad < padCount; ++pad)
        tabs->adopt(views().pads.at(pad) = new PadWindow(pad, tabs));
    tabs->adopt(views().formula = new FormulaWindow(tabs));
    views().panel = new PanelView(this);

    tabs->setContentsMargins(0, 0, dividerWidth, 0);
    views().panel->setContentsMargins(0, 0, dividerWidth, 0);
}

void PaneArea::createRightColumn()
{
    Views& all = views();
    all.sheetTabs = new TabStrip(this);
    all.sheetTabs->adopt(all.sheet = new SheetCanvas(all.sheetTabs, editorInput()));

    all.docTabs = new TabStrip(this);
    all.docTabs->addTab("Report", TabKind::Report);
    all.docTabs->addTab("Guide", TabKind::Guide);
    all.docTabs->addTab("Trace", TabKind::Trace);
    all.docTabs->adopt(all.report = new ReportWindow(all.docTabs));
    // Not adopted here, because showSideDocument decides whether it goes to the tabs or to the
    // bottom strip.
    all.guide = new GuideWindow(all.docTabs);

    all.venueTabs = new TabStrip(this);
    all.venueTabs->adopt(all.diagram = new DiagramCanvas(all.venueTabs));

    // Has tabs but no view of its own; showRight hands it the diagram canvas.
    all.viewTabs = new TabStrip(this);
    all.viewTabs->addTab("Mimic", TabKind::Mimic);
    all.viewTabs->addTab("Depend", TabKind::Depend);
    all.viewTabs->addTab("Maps", TabKind::Maps);
    all.viewTabs->addTab("POLICY", TabKind::Policy);
}

void PaneArea::layoutPanes(int widthSteps, int heightSteps)
{
    const int vista = mainFrame().state().activeVista;
    changeShare(settings().vistaWidthShare.at(vista), widthSteps);
    changeShare(settings().vistaHeightShare.at(vista), heightSteps);
    // At a width of 800 a quarter share would give 200, which is raised to minPadWidth, 250. The
    // stored share stays as it was.
    const int padWidth = std::max(width() * settings().vistaWidthShare.at(vista) / wholeShare, minPadWidth);
    const int lowerHeight = std::max(height() * settings().vistaHeightShare.at(vista) / wholeShare, minLowerHeight);
    const int columnHeight = height() - lowerHeight;

    place(*views().padTabs, {0, 0, padWidth, columnHeight});
    place(*views().panel, {0, 0, padWidth, columnHeight});
    // The hidden strips get the same place, so switching between them needs no new layout.
    for (TabStrip* strip : rightStrips())
        place(*strip, {padWidth, 0, width() - padWidth, columnHeight});
    place(*bottom_, {0, columnHeight, width(), lowerHeight});
    update();
}

void PaneArea::showLeft(Pane pane)
{
    const bool panel = pane == Pane::Panel;
    views().panel->setVisible(panel);
    views().padTabs->setVisible(!panel);
    if (panel)
        return;
    for (int editor = 0; editor <= formulaEditor; ++editor) {
        if (editorPane(editor) == pane)
            views().padTabs->select(editor);
        else
            paneWidget(editorPane(editor)).hide();
    }
    paneWidget(pane).show();
}

void PaneArea::showRight(RightStrip strip)
{
    TabStrip* chosen = rightStrips().at(static_cast<std::size_t>(strip));
    if (strip == RightStrip::Diagrams || strip == RightStrip::Resources) {
        // There is one diagram canvas for two strips. It is shown again explicitly, since Qt hides
        // a widget when its parent changes.
        chosen->adopt(views().diagram);
        views().diagram->show();
    }
    for (TabStrip* each : rightStrips())
        each->setVisible(each == chosen);
}

void PaneArea::showSideDocument(Pane pane)
{
    const bool traceInTabs = pane == Pane::Trace;
    // With the Trace in the tabs the Guide goes below. For the Guide or the Report the Trace goes
    // below, and the Guide is in the tabs, hidden while the Report is in front.
    QWidget& lower = paneWidget(traceInTabs ? Pane::Guide : Pane::Trace);
    QWidget& tabbed = paneWidget(traceInTabs ? Pane::Trace : Pane::Guide);
    views().docTabs->adopt(&tabbed);
    if (bottomLayout_->indexOf(&lower) < 0)
        bottomLayout_->addWidget(&lower);

    lower.show();
    tabbed.setVisible(pane != Pane::Report);
    views().report->setVisible(pane == Pane::Report);
    const TabKind tab = traceInTabs ? TabKind::Trace : pane == Pane::Guide ? TabKind::Guide : TabKind::Report;
    views().docTabs->select(views().docTabs->find(tab));
}

void PaneArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor color = palette().color(QPalette::Mid);
    // padTabs gives the column's width even while the panel view is up, since both are placed on
    // the same rectangle.
    painter.fillRect(views().padTabs->width() - dividerWidth, 0, dividerWidth, bottom_->y(), color);
    painter.fillRect(0, bottom_->y(), width(), dividerWidth, color);
}

void PaneArea::resizeEvent(QResizeEvent*)
{
    layoutPanes();
}

QWidget& paneWidget(Pane pane)
{
    switch (pane) {
    case Pane::Panel:
        return *views().panel;
    case Pane::Diagram:
        return *views().diagram;
    case Pane::Sheet:
        return *views().sheet;
    default:
        return *documentWindow(pane);
    }
}

CommandTarget& paneTarget(Pane pane)
{
    // Throws std::bad_cast if the pane's widget is not also a CommandTarget.
    return dynamic_cast<CommandTarget&>(paneWidget(pane));
}

std::optional<Pane> paneHolding(const QWidget* widget)
{
    // isAncestorOf counts a widget as its own ancestor and is false for null, so a pane finds
    // itself and null gives no pane.
    for (const Pane pane : allPanes)
        if (paneWidget(pane).isAncestorOf(widget))
            return pane;
    return std::nullopt;
}

} // namespace tavrik
