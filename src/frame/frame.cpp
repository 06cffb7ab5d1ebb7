/*
 * Runs the main window and, as the program's shell, answers the calls that other code makes to it.
 * Many of these are handed on to a free function of the same name or to a view in views(), so the
 * methods here are mostly thin. Construction installs the frame as the shell before it builds
 * menus, toolbar and panes, and destruction takes dialogs and panes down before the shell goes.
 * Events arrive through a filter on the whole application, which activates panes and takes dropped
 * files, and through overrides that record the frame's place and settle closing.
 */
#include "frame/frame.h"

#include "automata/calc_state.h"
#include "automata/interpreter.h"
#include "data/sheet_edit.h"
#include "data/view/file_dialogs.h"
#include "data/view/load_file.h"
#include "data/view/python_pickers.h"
#include "data/view/sheet_canvas.h"
#include "data/view/sio_loader.h"
#include "diagrams/doc_loaders.h"
#include "diagrams/element_edit.h"
#include "diagrams/layout.h"
#include "diagrams/view/diagram_canvas.h"
#include "diagrams/view/view_services.h"
#include "documents/document.h"
#include "documents/output.h"
#include "documents/view/report_window.h"
#include "documents/view/trace_window.h"
#include "elements/documents.h"
#include "frame/active_view.h"
#include "frame/busy_bar.h"
#include "frame/dispatch.h"
#include "frame/dropped_files.h"
#include "frame/exit.h"
#include "frame/gate_dialog.h"
#include "frame/init_app.h"
#include "frame/menu_bar.h"
#include "frame/object_browser.h"
#include "frame/pane_area.h"
#include "frame/placeholder_list.h"
#include "frame/settings_files.h"
#include "frame/site_icons.h"
#include "frame/tabs.h"
#include "frame/toolbar.h"
#include "frame/toolbar_context.h"
#include "frame/view_switching.h"
#include "frame/web_access.h"
#include "frame/web_links.h"
#include "operations/workbench_operations.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_commands.h"
#include "panels/view/panel_view.h"
#include "panels/view/venue_menus.h"
#include "pylink/python_link.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "ui/icons.h"
#include "ui/prompts.h"
#include "ui/views.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMimeData>
#include <QScreen>
#include <QTimer>

namespace tavrik {

namespace {

constexpr int screenMargin = 50;

// URLs without a local path are left out, so a drag that carries only web addresses gives an empty
// list.
std::vector<std::string> localFiles(const QMimeData& data)
{
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

} // namespace

// Valid only from the constructor, which enters the frame in views(), until the destructor clears
// that entry.
Frame& mainFrame()
{
    return *static_cast<Frame*>(views().frame);
}

// Members are initialized in the order the class declares them, so web_ has to stay declared
// before siteIcons_, which is built from it.
Frame::Frame(const std::function<void()>& whenInstalled)
    : operations_(makeWorkbenchOperations()), calculator_(std::make_unique<Calculator>()),
      pythonLink_(std::make_unique<PythonLink>()), ruleInterpreter_(std::make_unique<RuleInterpreter>()),
      web_(std::make_unique<WebAccess>()), siteIcons_(std::make_shared<SiteIcons>(*web_))
{
    // From setShell on, other code can reach the settings through the shell, so the starting flags
    // are set before it. whenInstalled sees a working shell, but the pointers to menus, toolbar
    // and panes are still null.
    views().frame = this;
    setStartingFlags(settings_);
    setShell(this);
    if (whenInstalled)
        whenInstalled();
    documents_.confirmReplace = offerToSaveDiagram;
    setWindowTitle("Tavrik® 3");
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(true);

    menus_ = new MenuBar(*this, this);
    setMenuBar(menus_);
    setVenueMenuBar(menus_);
    toolbar_ = new Toolbar(*this, this);
    addToolBar(toolbar_);
    panes_ = new PaneArea(this);
    setCentralWidget(panes_);
    busyBar_ = new BusyBar(*this);
    connectTabs();

    QApplication::setWindowIcon(namedIcon("tavrik"));
    qApp->installEventFilter(this);
}

Frame::~Frame()
{
    qApp->removeEventFilter(this);
    siteIcons_.reset();
    // Dialogs and views may call the shell as they go, so they go while it is whole.
    while (auto* dialog = findChild<QDialog*>())
        delete dialog;
    // Once hidden, the frame ignores moves and resizes, because noteFrameRect records nothing for
    // an invisible window.
    hide();
    delete panes_;
    setVenueMenuBar(nullptr);
    views() = {};
    setShell(nullptr);
}

void Frame::restoreFramePlacement()
{
    const QRect desktop = screen()->virtualGeometry();
    QRect place(settings().frameRect.left, settings().frameRect.top, settings().frameRect.width(),
                settings().frameRect.height());
    // The desktop spans all screens, so a place on a second screen is kept while that screen is
    // there. A rectangle of zero size intersects nothing and is replaced. On a 1920 by 1080 screen
    // at the origin, the replacement starts at 50, 50 and measures 1820 by 980.
    if (place.right() > desktop.right() || place.bottom() > desktop.bottom() || !place.intersects(desktop))
        place = screen()->geometry().adjusted(screenMargin, screenMargin, -screenMargin, -screenMargin);
    setGeometry(place);
    show();
    // Moves made before show() weren't recorded, so the place in use is noted here.
    noteFrameRect();
}

bool Frame::command(Cmd id, const CommandArgument& argument)
{
    const bool handled = dispatchCommand(id, argument);
    renewCaption();
    return handled;
}

// Goes straight to the pane's own target, without passing through dispatchCommand.
bool Frame::commandTo(Pane pane, Cmd id, const CommandArgument& argument)
{
    const bool handled = paneTarget(pane).command(id, argument);
    renewCaption();
    return handled;
}

Operations& Frame::operations()
{
    return *operations_;
}

Interaction& Frame::interaction()
{
    return views().diagram->interaction();
}

CanvasGeometry& Frame::canvasGeometry()
{
    return views().diagram->canvasGeometry();
}

// Documents and sheets have tabs, which are brought in line before the canvas is redrawn. Panes
// without a case of their own get a plain Qt update, which is painted later from the event loop.
void Frame::redraw(Pane pane)
{
    switch (pane) {
    case Pane::Panel:
        views().panel->redraw();
        break;
    case Pane::Diagram:
        syncDocumentTabs();
        views().diagram->redraw();
        break;
    case Pane::Sheet:
        syncSheetTabs();
        views().sheet->redraw();
        break;
    default:
        paneWidget(pane).update();
    }
}

PanelViewState& Frame::panelState()
{
    return views().panel->canvas().state();
}

void Frame::layoutDiagram()
{
    layoutElems();
}

bool Frame::endEdit(EditEnd mode)
{
    return endElementEdit(mode);
}

// Any pane but the Report stands for the Trace on the way in. The result names the document that
// took the text, as the free function reports it, so callers should go by that and not by the pane
// they asked for.
Pane Frame::showRunOutput(Pane pane, std::string_view text, bool continues)
{
    const auto progress = [](OutputDoc doc) {
        doc == OutputDoc::Report ? views().report->showProgress() : views().trace->showProgress();
    };
    const OutputDoc shown =
        tavrik::showRunOutput(pane == Pane::Report ? OutputDoc::Report : OutputDoc::Trace, text, continues, progress);
    views().trace->showProgress();
    return shown == OutputDoc::Report ? Pane::Report : Pane::Trace;
}

void Frame::beforeStatement()
{
    refreshStaleFrames();
}

BusyAnswer Frame::serveWhileBusy(const BusyNotice& notice)
{
    return busyBar_->serve(notice);
}

void Frame::showNotice(std::string_view text)
{
    // A notice comes from work that holds the window, which paints along with it now and then; a view whose content
    // is half built keeps its updates off meanwhile. The first notice of a load paints at once, so that a load that
    // goes on while the machine is busy is seen to be under way.
    constexpr std::chrono::milliseconds paintInterval{100};
    if (text.empty())
        busyBar_->end();
    if (views().trace)
        views().trace->showProgress();
    tavrik::showNotice(text);
    // A timer that was never set counts as expired, which lets the first notice through. Of
    // notices at 0, 40 and 120 ms, the first and third repaint; the second is passed on without a
    // repaint.
    if (!text.empty() && nextNoticePaint_.hasExpired()) {
        nextNoticePaint_.setRemainingTime(paintInterval);
        // Output that arrives in a burst is laid out before it is painted.
        traceDocument().finishAppends();
        repaint();
    }
}

bool Frame::confirm(std::string_view question)
{
    // The tavrik:: prefix reaches the free function; a bare call would find this member and
    // recurse without end. The other methods that share a name with a free function need the
    // prefix too.
    return tavrik::confirm(question);
}

std::optional<std::string> Frame::askText(std::string_view prompt, std::string_view proposal)
{
    return tavrik::askText(prompt, proposal);
}

std::optional<std::string> Frame::askOpenFile(const FileRequest& request)
{
    return tavrik::askOpenFile(request);
}

std::optional<std::string> Frame::askSaveFile(const FileRequest& request)
{
    return tavrik::askSaveFile(request);
}

bool Frame::setFileMenu(std::string_view viewName, bool force)
{
    return tavrik::setFileMenu(viewName, force);
}

void Frame::setToolbarContext(bool hasSelection)
{
    tavrik::setToolbarContext(hasSelection);
}

void Frame::setUndoRedoEnabled(bool canUndo, bool canRedo)
{
    toolbar_->setButtonEnabled(Cmd::Undo, canUndo);
    toolbar_->setButtonEnabled(Cmd::Redo, canRedo);
    menus_->item(Cmd::UndoItem).setEnabled(canUndo);
    menus_->item(Cmd::RedoItem).setEnabled(canRedo);
    // Every edit ends here, and the venue menus must not outlive the panels they open.
    followVenueEdits();
}

void Frame::showPane(Pane pane)
{
    tavrik::showPane(pane);
}

bool Frame::openPanel(NodeId definition)
{
    return showMenu(definition);
}

void Frame::openPropertyPanel(std::string_view name, int row)
{
    tavrik::openPropertyPanel(name, row);
}

void Frame::showInterimPanel(std::string_view payload, bool embeddedRow)
{
    tavrik::showInterimPanel(payload, embeddedRow);
}

void Frame::showDiagramView(DiagramView view)
{
    tavrik::showDiagramView(view);
}

// Does nothing until setSavesOnExit(true), and nothing again once closing is settled.
void Frame::saveSettings()
{
    if (savesOnExit_)
        tavrik::saveSettings();
}

void Frame::openWebLink(int row)
{
    tavrik::openWebLink(row);
}

bool Frame::httpGetFile(std::string_view address, const std::string& path)
{
    return tavrik::httpGetFile(*web_, address, path);
}

void Frame::siteKey(int row)
{
    siteIcons_->siteKey(row);
}

void Frame::showObjectBrowser(std::string_view path)
{
    tavrik::showObjectBrowser(path);
}

void Frame::showPlaceholderList()
{
    openPlaceholderList();
}

void Frame::showGateConfiguration()
{
    openGateConfiguration();
}

void Frame::showVariablePicker(NameTarget target)
{
    tavrik::showVariablePicker(target == NameTarget::Pad ? VarPickerMode::Pad : VarPickerMode::Panel);
}

void Frame::showChoicePicker()
{
    showItemPicker(ItemPickerMode::Choice, *views().panel);
}

void Frame::buildTransfer(const std::string& folder)
{
    tavrik::buildTransfer(views().panel, folder);
}

void Frame::showMethodPicker(std::string_view word)
{
    tavrik::showMethodPicker(word);
}

bool Frame::execSioFile(Document* document, const std::string& path)
{
    return tavrik::execSioFile(document, path);
}

std::optional<std::string> Frame::askDatasetName(std::string_view buttonId)
{
    return tavrik::askDatasetName(buttonId);
}

void Frame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && isMaximized()) {
        settings().sys1Flags.set(Sys1::Maximized);
        documents().slot(documents().shown).pageWidth = documents().pageWidth;
    }
    QMainWindow::changeEvent(event);
}

void Frame::closeEvent(QCloseEvent* event)
{
    // prepareExit can refuse, and then the window stays open. Once it agrees, the flag is cleared,
    // so a further close event doesn't ask again. The quit waits for the event loop, which lets
    // this event finish first.
    if (savesOnExit_ && !prepareExit()) {
        event->ignore();
        return;
    }
    savesOnExit_ = false;
    QTimer::singleShot(0, this, &QApplication::quit);
}

void Frame::moveEvent(QMoveEvent*)
{
    noteFrameRect();
}

void Frame::resizeEvent(QResizeEvent*)
{
    noteFrameRect();
}

bool Frame::eventFilter(QObject* watched, QEvent* event)
{
    const auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (const auto pane = paneHolding(widget))
            activatePane(*pane);
        // The press still goes on to the widget, so one click both activates the pane and works in
        // it.
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Drag enter and move events derive from QDropEvent, so one cast serves all three kinds.
        // Drags over dialogs and other windows are left to them.
        return widget && widget->window() == this && takeFileDrag(static_cast<QDropEvent&>(*event));
    default:
        return false;
    }
}

// Returns true to keep the event from the widget under the pointer, and false for a drag without
// local files, such as dragged text, which that widget may want itself.
bool Frame::takeFileDrag(QDropEvent& event)
{
    const std::vector<std::string> paths = localFiles(*event.mimeData());
    if (paths.empty())
        return false;
    event.setDropAction(Qt::CopyAction);
    event.accept();
    // The program that the files come from waits until this event is answered.
    if (event.type() == QEvent::Drop)
        QTimer::singleShot(0, this, [paths] { dropFiles(paths); });
    return true;
}

void Frame::noteFrameRect()
{
    // Until the frame is shown, frameRect holds the saved place.
    if (!isVisible())
        return;
    const QRect place = geometry();
    // The right and bottom edges are stored as start plus size: a frame at 100, 50 of 800 by 600
    // gives 100, 50, 900, 650. geometry() leaves out title bar and borders, as setGeometry does on
    // restoring.
    settings().frameRect = {place.x(), place.y(), place.x() + place.width(), place.y() + place.height()};
}

} // namespace tavrik
