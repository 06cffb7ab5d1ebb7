#pragma once

#include "data/data_slots.h"
#include "elements/documents.h"
#include "frame/settings_files.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <QDeadlineTimer>
#include <QMainWindow>

#include <functional>
#include <memory>

namespace tavrik {

class BusyBar;
struct Calculator;
struct RuleInterpreter;
class MenuBar;
class PaneArea;
struct PythonLink;
class SiteIcons;
class WebAccess;
class Toolbar;

/// The main window, and the Shell of the running program.
class Frame : public QMainWindow, public Shell {
public:
    /// `whenInstalled` runs once the frame is the program's shell and its settings are in place, before its window
    /// is built.
    explicit Frame(const std::function<void()>& whenInstalled = {});
    ~Frame() override;

    MenuBar& menus() const { return *menus_; }
    Toolbar& toolbar() const { return *toolbar_; }
    PaneArea& panes() const { return *panes_; }
    SiteIcons& siteIcons() const { return *siteIcons_; }
    WebAccess& webAccess() const { return *web_; }
    /// What the frame knows of the settings files that it reads and writes.
    KnownFiles& knownFiles() { return knownFiles_; }

    /// Shows the frame at `frameRect`, or in the middle of the screen when that reaches beyond it.
    void restoreFramePlacement();

    /// Whether closing the frame asks about unsaved work and saves the settings. It doesn't during the start-up, when
    /// the lists of open files are still incomplete.
    void setSavesOnExit(bool saves) { savesOnExit_ = saves; }

    bool command(Cmd id, const CommandArgument& argument = {}) override;
    bool commandTo(Pane pane, Cmd id, const CommandArgument& argument = {}) override;
    Operations& operations() override;
    Interaction& interaction() override;
    CanvasGeometry& canvasGeometry() override;
    PanelViewState& panelState() override;
    FrameState& frameState() override { return state_; }
    Documents& documents() override { return documents_; }
    DataSlots& dataSlots() override { return dataSlots_; }
    FrameState& state() { return state_; }
    Settings& settings() override { return settings_; }
    Calculator& calculator() override { return *calculator_; }
    PythonLink& pythonLink() override { return *pythonLink_; }
    RuleInterpreter& ruleInterpreter() override { return *ruleInterpreter_; }
    void redraw(Pane pane) override;
    void layoutDiagram() override;
    bool endEdit(EditEnd mode) override;
    void showNotice(std::string_view text) override;
    BusyAnswer serveWhileBusy(const BusyNotice& notice) override;
    void beforeStatement() override;
    Pane showRunOutput(Pane pane, std::string_view text, bool continues = false) override;
    bool confirm(std::string_view question) override;
    std::optional<std::string> askText(std::string_view prompt, std::string_view proposal = {}) override;
    std::optional<std::string> askOpenFile(const FileRequest& request) override;
    std::optional<std::string> askSaveFile(const FileRequest& request) override;
    std::optional<std::string> askDatasetName(std::string_view buttonId) override;
    bool setFileMenu(std::string_view viewName, bool force = false) override;
    void setToolbarContext(bool hasSelection) override;
    void setUndoRedoEnabled(bool canUndo, bool canRedo) override;
    void showPane(Pane pane) override;
    void showDiagramView(DiagramView view) override;
    bool openPanel(NodeId definition) override;
    void openPropertyPanel(std::string_view name, int row) override;
    void showInterimPanel(std::string_view payload, bool embeddedRow) override;
    void saveSettings() override;
    void openWebLink(int row) override;
    bool httpGetFile(std::string_view address, const std::string& path) override;
    void siteKey(int row) override;
    void showObjectBrowser(std::string_view path) override;
    void showPlaceholderList() override;
    void showGateConfiguration() override;
    void showVariablePicker(NameTarget target) override;
    void showChoicePicker() override;
    void buildTransfer(const std::string& folder) override;
    void showMethodPicker(std::string_view word) override;
    bool execSioFile(Document* document, const std::string& path) override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    /// Watches every child, for clicks that activate a view and for dropped files.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takeFileDrag(QDropEvent& event);
    void noteFrameRect();

    MenuBar* menus_ = nullptr;
    Toolbar* toolbar_ = nullptr;
    PaneArea* panes_ = nullptr;
    BusyBar* busyBar_ = nullptr;
    /// When a notice may paint the window again.
    QDeadlineTimer nextNoticePaint_;
    bool savesOnExit_ = false;
    Settings settings_;
    KnownFiles knownFiles_;
    std::unique_ptr<Operations> operations_;
    std::unique_ptr<Calculator> calculator_;
    std::unique_ptr<PythonLink> pythonLink_;
    std::unique_ptr<RuleInterpreter> ruleInterpreter_;
    FrameState state_;
    std::unique_ptr<WebAccess> web_;
    Documents documents_;
    DataSlots dataSlots_;
    /// Shared with the fetches under way, which drop their answers once the frame has let it go.
    std::shared_ptr<SiteIcons> siteIcons_;
};

/// The one frame.
Frame& mainFrame();

} // namespace tavrik
