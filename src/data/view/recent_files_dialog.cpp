/*
 * Lists the recently used files in a dialog and opens the chosen one in a window that suits its
 * kind. A path's ending selects a row of `fileClasses`, which gives the filter group, the icon and
 * the names of the destinations. Choosing a file fills the second list with these names, and a
 * double click there looks the name up in `destinations` and calls its function with the path. The
 * two tables are joined by the spelling of the names alone.
 */
#include "data/font_names.h"
#include "data/recent_files.h"
#include "data/view/file_dialogs.h"
#include "data/view/load_file.h"
#include "diagrams/doc_loaders.h"
#include "diagrams/maps_index.h"
#include "diagrams/palette.h"
#include "documents/view/guide_window.h"
#include "elements/documents.h"
#include "elements/messages.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/dialogs.h"
#include "ui/icons.h"
#include "ui/views.h"
#include "ui_recent_files_dialog.h"

#include <QHeaderView>
#include <QMenu>

namespace tavrik {
namespace {

// `All` is a filter only, which no file class carries. `Other` has no button of its own, so files
// of that group are seen only while all files are listed.
enum class Group { All, Data, Documents, Markup, Code, Other };

/// A kind of file, and the windows that it can be opened in. Endings and destinations are parted by "|".
struct FileClass {
    std::string_view endings;
    Group group;
    std::string_view icon;
    std::string_view destinations;
};

constexpr std::string_view codeDestinations = "Pad 0|Pad 1|Pad 2|Pad 3|Depend";

// `classOf` takes the first ending that fits, so .mi.xml, .mp.xml and .ix.xml must stand before
// .xml; below it, notes.mi.xml would count as a plain diagram. A destination must be spelled as in
// `destinations`, or a double click on it opens nothing.
constexpr FileClass fileClasses[] = {
    {".csv|.xls|.sav|.sas|.dbf|.dta", Group::Data, "file_data", "Spreadsheet"},
    {".rtf", Group::Documents, "file_document", "Report|Guide|Trace|Pad 0|Pad 1|Pad 2|Pad 3|Mimic"},
    {".sio", Group::Documents, "file_document", "Prime"},
    {".mi.xml", Group::Markup, "file_markup", "Mimic"},
    {".mp.xml", Group::Markup, "file_markup", "Map"},
    {".ix.xml", Group::Markup, "file_markup", "Automaton"},
    {".xml|.xsl|.htm|.html|.php|.bnf|.ebnf", Group::Markup, "file_markup", "Diagram"},
    {".py", Group::Code, "file_python", codeDestinations},
    {".sql", Group::Code, "file_sql", codeDestinations},
};
// Taken when no ending fits. Endings are compared at the very end of the path, so data.xlsx does
// not match .xls and lands here, as a .vqzt file does.
constexpr FileClass otherFiles{{}, Group::Other, "file_other", "Spreadsheet"};

const FileClass& classOf(std::string_view path)
{
    for (const FileClass& fileClass : fileClasses) {
        for (const std::string_view ending : split(fileClass.endings, '|')) {
            if (endsWithNoCase(path, ending))
                return fileClass;
        }
    }
    return otherFiles;
}

// The loaders get only the path, not the pane, so the pane is shown before they run.
template <Pane pane>
void openInPad(const std::string& path)
{
    shell().showPane(pane);
    if (extensionOf(path) == ".rtf")
        loadRtfDoc(path);
    else
        loadPadSource(path);
}

template <Pane pane, ViewKind kind>
void openInDocument(const std::string& path)
{
    shell().showPane(pane);
    shell().frameState().viewKind = kind;
    loadRtfDoc(path);
}

void openInDiagram(const std::string& path)
{
    const std::string extension = extensionOf(path);
    const bool isGrammar = extension == ".bnf" || extension == ".ebnf";
    // Grammars and .xml files go through `loadFile`; the other endings that lead to the diagram,
    // such as .html or .xsl, are loaded as pages.
    const bool isPage = extension != ".xml" && !isGrammar;
    if (isPage)
        loadHtmlDoc(path);
    else
        loadFile(FileKind::Diagram, LoadFrom::CurrentFolder, path);
    shell().showPane(Pane::Diagram);
    // Showing the diagram gave the palette of its kind, as any load does; a file that did not load changes nothing.
    if (documents().current().path == normalPath(path))
        pickFontByName(isPage                            ? "Markup"
                       : isGrammar                       ? "Grammar"
                       : endsWithNoCase(path, ".vn.xml") ? "Venue"
                                                         : "Diagram");
    shell().redraw(Pane::Diagram);
}

/// A dataset file opens as it does when dropped on the frame.
void openInSpreadsheet(const std::string& path)
{
    // The path is classified again because files of unknown endings are offered the spreadsheet
    // too: data.csv is imported, a .vqzt file goes to `insertElemFile`, and data.xlsx gets only
    // the message.
    if (classOf(path).group == Group::Data)
        importSheet(path, extensionOf(path));
    else if (endsWithNoCase(path, ".vqzt"))
        insertElemFile(path);
    else
        printOutf("?\"%s\" is not opened: the spreadsheet opens .csv, .xls, .sav, .sas, .dbf, .dta and .vqzt files.\n",
                  path);
    shell().showPane(Pane::Sheet);
}

void openInDepend(const std::string& path)
{
    shell().showDiagramView(DiagramView::Depend);
    printOutf("?\"%s\" is not analysed from here: the Depend view's FILE menu analyses a Python file.\n", path);
}

void openInMimic(const std::string& path)
{
    shell().showDiagramView(DiagramView::Mimic);
    extensionOf(path) == ".rtf" ? loadActorRtf(path) : loadActor(path);
}

void openInMaps(const std::string& path)
{
    shell().showDiagramView(DiagramView::Maps);
    loadMaps(path);
}

struct Destination {
    std::string_view name;
    // This is a plain function pointer, so a lambda in the table below must capture nothing.
    void (*open)(const std::string& path);
};

constexpr Destination destinations[] = {
    {"Pad 0", openInPad<Pane::Pad0>},
    {"Pad 1", openInPad<Pane::Pad1>},
    {"Pad 2", openInPad<Pane::Pad2>},
    {"Pad 3", openInPad<Pane::Pad3>},
    {"Report", openInDocument<Pane::Report, ViewKind::Report>},
    {"Guide", openInDocument<Pane::Guide, ViewKind::Guide>},
    {"Trace", openInDocument<Pane::Trace, ViewKind::Trace>},
    {"Diagram", openInDiagram},
    {"Spreadsheet", openInSpreadsheet},
    {"Prime", [](const std::string& path) { views().guide->executeSio(path); }},
    {"Mimic", openInMimic},
    {"Map", openInMaps},
    {"Depend", openInDepend},
    {"Automaton",
     [](const std::string& path) { printOutf("?\"%s\" is not opened: no view shows an automaton index.\n", path); }},
};

class RecentFileItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& other) const override
    {
        // Case is ignored in whichever column is sorted. Dates are compared as text too, so they
        // fall in time order only if their text does.
        const int column = treeWidget()->sortColumn();
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

class RecentFilesDialog : public QDialog {
public:
    explicit RecentFilesDialog(QWidget* parent) : QDialog(parent)
    {
        ui_.setupUi(this);
        setUpList();
        const std::pair<QPushButton*, Group> filters[] = {{ui_.all, Group::All},
                                                          {ui_.data, Group::Data},
                                                          {ui_.code, Group::Code},
                                                          {ui_.documents, Group::Documents},
                                                          {ui_.markup, Group::Markup}};
        // Each lambda keeps its own copy of the group, since `filters` is gone once the
        // constructor returns.
        for (const auto& [button, group] : filters)
            connect(button, &QPushButton::clicked, this, [this, shown = group] { fill(shown); });
        connect(ui_.closeButton, &QPushButton::clicked, this, &QDialog::reject);
        connect(ui_.files, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { choose(item); });
        connect(ui_.files, &QWidget::customContextMenuRequested, this, [this](QPoint at) { showMenu(at); });
        connect(ui_.destinations, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { openIn(item->text().toStdString()); });
        fill(Group::All);
    }

private:
    enum Column { FileColumn, DateColumn, FlagColumn };

    void setUpList() const
    {
        QHeaderView& header = *ui_.files->header();
        header.setStretchLastSection(false);
        header.setSectionResizeMode(QHeaderView::ResizeToContents);
        // This must follow the call above, which sets the mode of all columns and would undo the
        // stretch.
        header.setSectionResizeMode(FileColumn, QHeaderView::Stretch);
        // Column -1 means no sorting, so the files keep the order of `recentList` until the user
        // clicks a header.
        ui_.files->sortByColumn(-1, Qt::AscendingOrder);
        ui_.files->setSortingEnabled(true);
    }

    void fill(Group group) const
    {
        ui_.files->clear();
        for (const RecentFile& file : recentList) {
            const FileClass& fileClass = classOf(file.path);
            if (group != Group::All && group != fileClass.group)
                continue;
            auto* item = new RecentFileItem(ui_.files, {toQString(file.path), toQString(file.date), "R"});
            item->setIcon(FileColumn, namedIcon(group == Group::Code ? "file_python" : fileClass.icon));
        }
    }

    void choose(const QTreeWidgetItem* item)
    {
        ui_.destinations->clear();
        // With no current line the destinations stay empty, so the path left in `chosen_` cannot
        // be opened.
        if (!item)
            return;
        chosen_ = item->text(FileColumn).toStdString();
        setWindowTitle(item->text(FileColumn));
        ui_.destinationsLabel->setText("DoubleClick");
        for (const std::string_view name : split(classOf(chosen_).destinations, '|'))
            ui_.destinations->addItem(toQString(name));
    }

    void openIn(const std::string& name) const
    {
        for (const Destination& destination : destinations) {
            // The copy keeps the path valid and unchanged while the file opens, even if `chosen_`
            // changes meanwhile.
            if (destination.name == name)
                destination.open(std::string(chosen_));
        }
    }

    void showMenu(QPoint at)
    {
        QTreeWidgetItem* const item = ui_.files->itemAt(at);
        if (!item)
            return;
        // The path is copied out of the item because the remove action deletes the item. Both
        // actions may hold references to locals, as `exec` returns only after the menu has closed.
        const std::string path = item->text(FileColumn).toStdString();
        QMenu menu(this);
        menu.addAction("Make sticky ", [&path] { makeRecentFileSticky(path); });
        menu.addAction("Remove from list", [&path, item] {
            removeRecentFile(path);
            delete item;
        });
        menu.exec(ui_.files->viewport()->mapToGlobal(at));
    }

    Ui::RecentFilesDialog ui_;
    std::string chosen_;
};

} // namespace

void showRecentFiles(QWidget* parent)
{
    // QPointer turns null by itself when the dialog is destroyed, so this static never points to a
    // dead dialog.
    static QPointer<QDialog> dialog;
    showModeless(dialog, new RecentFilesDialog(parent));
}

} // namespace tavrik
