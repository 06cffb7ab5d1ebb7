/*
 * Drives two help pages that turn documentation into element groups: one asks Python for the
 * members and the help of a dotted name, the other reads web pages or the clipboard. Each finds
 * its widgets by name on the page it is given and becomes a child of that page, so it lives as
 * long as the page does. On the Python page, word_ is the name that the steps work on. On the
 * other, the rows of helpLinkSlot and the entries of pages_ must stay in step, as one row number
 * serves both.
 */
#include "panels/view/help_pages.h"

#include "elements/messages.h"
#include "elements/slot_table.h"
#include "panels/command_assist.h"
#include "panels/help_panels.h"
#include "platform/files.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/qt_text.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <set>

namespace tavrik {
namespace {

constexpr std::string_view pyInstructions =
    "Enter the name of the module and its attribute sequence by\n"
    "double clicking on the appropriate entries in the listbox.\n\n"
    "The window above will display:   module.attribute0.attribute1.attribute2...\n\n"
    "Click Gen and the move the cursor to the construction/Venue diagram.\n"
    "In the Diag window the cursor will to change represent an element group.\n"
    "Attaching the cursor symbol to an existing element within the diagram\n"
    "will reveal the graphical interpretation of the executable command.\n"
    "It is a best efforts result and will likely require correction.\n"
    "See the User Manual for more details.\n";

constexpr std::string_view htmlInstructions =
    "Select by double clicking on the appropriate entry below. Move the cursor to the Venue construction diagram, "
    "where it will change to represent an element group. Attaching the cursor symbol to an existing element within "
    "the diagram will reveal the graphical interpretation of the executable command. It is a best efforts result and "
    "will likely require some correction.";

// Where the reference pages of the two libraries live.
constexpr std::string_view statsmodelsSite = "https://www.statsmodels.org/";
constexpr std::string_view numpyReference = "https://numpy.org/doc/numpy/reference/";

// In bytes; a shorter answer is treated like a failed download.
constexpr size_t minPage = 20;

template <typename T>
T* child(QWidget* page, const char* name)
{
    // The name must match the object name set on the page, and the type must fit; otherwise the
    // assertion stops a debug build.
    T* widget = page->findChild<T*>(name);
    Q_ASSERT(widget);
    return widget;
}

/// What the Python page shows: a container whose attributes are listed, or a leaf that Gen can draft.
enum class HelpGenState { Container = 0, Shown = 1, Leaf = 2 };

class PyHelpPage : public QObject {
public:
    explicit PyHelpPage(QWidget* page)
        : QObject(page), subject_(child<QLineEdit>(page, "helpSubject")),
          members_(child<QListWidget>(page, "helpMembers")), help_(child<QPlainTextEdit>(page, "helpText")),
          type_(child<QLineEdit>(page, "helpType")), generate_(child<QPushButton>(page, "generate"))
    {
        // The filter sees the list's keys before the list does, which lets Return, Tab and the dot
        // act on the current entry.
        members_->installEventFilter(this);
        help_->setPlainText(toQString(pyInstructions));
        generate_->setEnabled(false);
        connect(members_, &QListWidget::itemDoubleClicked, this, [this] { accept(true); });
        connect(members_, &QListWidget::currentRowChanged, this, [this] { showType(); });
        // textEdited comes only from the user's typing. setWord also changes the line, but does
        // not start another fill this way.
        connect(subject_, &QLineEdit::textEdited, this, [this](const QString& text) {
            word_ = text.toStdString();
            assistState_ = fill(assistState_);
        });
        connect(child<QPushButton>(page, "reset"), &QPushButton::clicked, this, [this] { reset(); });
        connect(generate_, &QPushButton::clicked, this,
                [this] { helpToPanel(shell().interaction(), trimRight(word_, ".")); });
        // With -1 as the previous position, fill prints no message if Python gives no names.
        assistState_ = fill(-1);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept(false);
            // The key ends here, so Tab accepts the entry and does not move the focus.
            return true;
        }
        if (key->text() == ".") { // one level deeper, typed on
            // The list keeps its entries for now; the next character typed in the line makes fill
            // look at the new dot.
            setWord(subject_->text().toStdString() + ".");
            subject_->setFocus();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    /// Lists the attributes when the object part has moved; gives the new dot position, -1 when Python gave none.
    int fill(int previous)
    {
        const AssistExpression expression = assistExpression(word_);
        // Python is asked only when the dot has moved. From "os.pa" to "os.pat" the names are
        // reused and just the selection moves; "os.path." needs a new list.
        if (expression.dot != previous) {
            const auto names = assistNames(expression);
            if (!names) {
                // Once -1 has been returned, the message isn't repeated for each further key.
                if (previous != -1)
                    printOut("!Expression appears not to have any viable methods.\n");
                word_.clear();
                return -1;
            }
            names_ = *names;
            // Filling the list can change the current row, and each such change would ask Python
            // for a type through showType.
            const QSignalBlocker quiet(members_);
            members_->clear();
            for (const std::string& name : names_)
                members_->addItem(toQString(name));
        }
        const int selected = assistSelection(names_, expression);
        // Leaves five rows of context above the match: entry 12 puts entry 7 at the top.
        if (selected > 9)
            members_->scrollToItem(members_->item(selected - 5), QAbstractItemView::PositionAtTop);
        // Signals are live again here, so a changed row also updates the type through showType.
        members_->setCurrentRow(selected);
        return expression.dot;
    }

    void setWord(std::string word)
    {
        word_ = std::move(word);
        subject_->setText(toQString(word_));
    }

    void showType()
    {
        const QListWidgetItem* item = members_->currentItem();
        if (!item)
            return;
        const AssistExpression expression = assistExpression(word_);
        // The entry replaces the part after the last dot: with "os.pa" typed and "path" selected,
        // the question is about "os.path".
        const std::string object = expression.object();
        type_->setText(toQString(queryPyType((object.empty() ? "" : object + ".") + item->text().toStdString())));
    }

    void accept(bool doubleClick)
    {
        // After a leaf, a double click starts again from the leaf's parent: "os.path.join" is cut
        // to "os.path.". Without a dot, npos + 1 wraps to 0 and the word becomes empty. Gen stays
        // off until the help of the new entry is known.
        if (doubleClick && state_ == HelpGenState::Leaf) {
            setWord(word_.substr(0, word_.rfind('.') + 1));
            generate_->setEnabled(false);
            state_ = HelpGenState::Shown;
        }
        const QListWidgetItem* item = members_->currentItem();
        if (!item)
            return;
        // Looked up again, since the block above may have changed the word. "os.pa" with the entry
        // "path" gives "os.path"; without a dot the entry becomes the whole word.
        const size_t dot = word_.rfind('.');
        setWord((dot == std::string::npos ? "" : word_.substr(0, dot + 1)) + item->text().toStdString());
        assistState_ = fill(assistState_);
        state_ = HelpGenState::Shown;
        const std::string name(trimRight(word_, "."));
        // The name is pasted into a line of Python, so only a dotted name gets that far; for
        // anything else no help is asked for.
        const std::string help = isDottedName(name) ? evalText("help(" + name + ")\n") : "";
        help_->setPlainText(toQString(help));
        // Python's help has a NAME heading for a module and lines led by a bar for a class. Both
        // have members, so the word gets a dot and the list moves one level down.
        if (contains(help, "\nNAME") || contains(help, "\n | ")) {
            state_ = HelpGenState::Container;
            setWord(word_ + ".");
            assistState_ = fill(assistState_);
        } else {
            state_ = HelpGenState::Leaf;
            generate_->setEnabled(true);
        }
    }

    void reset()
    {
        setWord("");
        assistState_ = fill(-1);
        generate_->setEnabled(false);
        state_ = HelpGenState::Shown;
    }

    QLineEdit* subject_;
    QListWidget* members_;
    QPlainTextEdit* help_;
    QLineEdit* type_;
    QPushButton* generate_;
    std::string word_;
    // In the order of the list's rows, so an index from assistSelection fits both.
    std::vector<std::string> names_;
    // The dot position that names_ was fetched for, or -1 after Python gave none. Each call of
    // fill takes the old value and returns the new one.
    int assistState_ = -2;
    HelpGenState state_ = HelpGenState::Shown;
};

class HtmlHelpPage : public QObject {
public:
    explicit HtmlHelpPage(QWidget* page)
        : QObject(page), topics_(child<QListWidget>(page, "htmlTopics")), pages_(child<QListWidget>(page, "htmlPages"))
    {
        auto* status = child<QLabel>(page, "htmlStatus");
        status->setWordWrap(true);
        status->setText(toQString(htmlInstructions));
        for (const std::string& address : settings().diagramUrls)
            if (const std::string_view entry = trim(address); !entry.empty())
                topics_->addItem(toQString(entry));
        topics_->setCurrentRow(0);
        bind(child<QCheckBox>(page, "includeResults"), Sys2::IncludeResultElements);
        bind(child<QCheckBox>(page, "verboseBuild"), Sys2::VerboseBuild);
        for (QListWidget* list : {topics_, pages_})
            connect(list, &QListWidget::currentRowChanged, this, [this](int row) { selected_ = row; });
        connect(topics_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { listPage(item); });
        connect(pages_, &QListWidget::itemDoubleClicked, this, [this] { generateFromPage(); });
        connect(child<QPushButton>(page, "fromHtml"), &QPushButton::clicked, this, [] { generateFromClipboard(); });
        connect(child<QPushButton>(page, "webPage"), &QPushButton::clicked, this, [this] { openWebPage(); });
    }

private:
    static void bind(QCheckBox* box, Sys2 bit)
    {
        // Set before the signal is connected, so that showing the stored value doesn't write it
        // back. Later clicks change the settings at once.
        box->setChecked(settings().sys2Flags.has(bit));
        connect(box, &QCheckBox::toggled, [bit](bool on) { settings().sys2Flags.set(bit, on); });
    }

    /// A page through the frame's web access; nothing when it can't be had or says too little.
    std::optional<std::string> fetch(const std::string& address)
    {
        // Each page overwrites the same file in the temporary folder, which is deleted with this
        // object. The caller gets the text itself and doesn't depend on the file.
        const std::string path = folder_.filePath("page.html").toStdString();
        const std::optional<std::string> page =
            shell().httpGetFile(address, path) ? readFile(path) : std::optional<std::string>();
        // A failed download and a page that is too short end in the same message and an empty
        // result.
        if (page && page->size() >= minPage)
            return page;
        printOutf("!Short on content: %s\n", address);
        return std::nullopt;
    }

    /// Lists the reference pages and the headings that a page of topics holds.
    void listPage(const QListWidgetItem* item)
    {
        const std::optional<std::string> page = fetch(item->text().toStdString());
        // The old list stays usable when the new page can't be had, because nothing has been
        // cleared yet.
        if (!page)
            return;
        // Slot and list are cleared together, and below each appended slot row goes with one
        // addEntry, which keeps their row numbers equal.
        clearSlot(helpLinkSlot);
        pages_->clear();
        for (const std::string& entry : pageLinks(*page)) {
            if (entry.starts_with("generated/statsmodels.") && contains(entry, "#")) {
                // An entry such as "generated/statsmodels.a.html#statsmodels.a" is stored as a
                // full address and shown by the part after the hash.
                slotRow(helpLinkSlot).appendText(std::string(statsmodelsSite) + "devel/" + entry);
                addEntry(entry.substr(entry.find('#') + 1));
            } else if (entry.starts_with(numpyReference)) {
                // Printed only. With no slot row and no list entry, the numbering stays intact.
                printOutf("%s\n", entry);
            } else if (entry.size() > 11 && !contains(entry, ".html") && !contains(entry, "http") &&
                       !contains(entry, ".txt") && !contains(entry, "#")) {
                // Longer texts without any sign of a link count as headings. They get a slot row
                // too, to keep the numbering, and the "!" lets generateFromPage pass them over.
                slotRow(helpLinkSlot).appendText("!" + entry);
                addEntry("!" + entry);
            }
        }
    }

    /// "?" marks an entry to be shown grey, "!" a heading in dark red.
    void addEntry(std::string_view text)
    {
        constexpr int minItemHeight = 18;
        // The mark is cut from the shown text and decides only the colour.
        auto* item =
            new QListWidgetItem(toQString(text.starts_with('?') || text.starts_with('!') ? text.substr(1) : text));
        if (text.starts_with('?'))
            item->setForeground(QColor(180, 180, 180));
        else if (text.starts_with('!'))
            item->setForeground(QColor(149, 23, 0));
        // The height follows the font but doesn't fall below 18: a font height of 16 gives 20, one
        // of 10 gives 18.
        item->setSizeHint(QSize(0, std::max(minItemHeight, pages_->fontMetrics().height() + 4)));
        pages_->addItem(item);
    }

    /// Drafts the group of the selected page, then one group for each of its methods' pages, each linked after the
    /// one before.
    void generateFromPage()
    {
        const std::string address = slotRow(helpLinkSlot).text(pages_->currentRow());
        if (address.empty() || address.starts_with('!'))
            return;
        // Must come before the first genPanelFromHelp: the loop below walks the rows that are
        // added from here on.
        clearSlot(methodPageSlot);
        const std::optional<std::string> page = fetch(address);
        // One HelpClass goes through all the calls of a run, so a later page can link to what an
        // earlier one wrote.
        HelpClass helpClass;
        if (!page || genPanelFromHelp(shell().interaction(), address, RelCode::None, *page, 0, helpClass).overflow)
            return;
        // The list grows while it is walked; each address is fetched once, so pages that link each other end.
        std::set<std::string> visited = {address};
        // Until a "$" row or a finished group changes them, groups are drafted without a link.
        NodeId parent = 0;
        RelCode relation = RelCode::None;
        for (int index = 0; index < slotRow(methodPageSlot).count(); ++index) {
            const std::string entry = slotRow(methodPageSlot).text(index);
            // A row with "$" is no address. It makes the next group follow the last one written
            // for the class.
            if (entry.starts_with('$')) {
                relation = RelCode::After;
                parent = helpClass.lastWritten;
                continue;
            }
            if (!visited.insert(entry).second)
                continue;
            const std::optional<std::string> method = fetch(entry);
            // A page that can't be fetched gives an empty result, and the walk goes on with the
            // same parent. Overflow ends the whole run.
            const HelpGroup result =
                method ? genPanelFromHelp(shell().interaction(), entry, relation, *method, parent, helpClass)
                       : HelpGroup{};
            if (result.overflow)
                return;
            // Each finished group becomes the parent of the next, which makes a chain, not a fan
            // around the first.
            if (result.group) {
                parent = result.group;
                relation = RelCode::After;
            }
        }
    }

    static void generateFromClipboard()
    {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (!data)
            return;
        const std::string text(trim(data->text().toStdString()));
        // The two forms don't exclude each other: a dotted name copied from a browser is drafted
        // by name here, and its HTML is worked on below as well.
        if (isDottedName(text))
            helpToPanel(shell().interaction(), text);
        else if (!data->hasHtml())
            printOutf("!Not a Python name: %s\n", text);
        if (!data->hasHtml())
            return;
        // A browser marks the part that was copied; without the marks the whole text is the fragment.
        std::string html = data->html().toStdString();
        const size_t start = html.find("<!--StartFragment-->");
        const size_t end = html.find("<!--EndFragment-->");
        // The opening mark is 20 characters long. With it at 10 and the closing mark at 33, the
        // fragment starts at 30 and has 3 characters. Marks in the wrong order are ignored.
        if (start != std::string::npos && end != std::string::npos && end > start)
            html = html.substr(start + 20, end - start - 20);
        HelpClass helpClass;
        // Copied HTML has no address, and the group is linked to no other.
        genPanelFromHelp(shell().interaction(), "", RelCode::None, utf8ToNcr(html), 0, helpClass);
    }

    void openWebPage()
    {
        const std::string address = slotRow(helpLinkSlot).text(selected_);
        const QUrl url(toQString(address));
        // Only web addresses go to the desktop's browser. A heading, stored with its "!", has no
        // scheme and is reported instead.
        if (url.scheme() == "http" || url.scheme() == "https")
            QDesktopServices::openUrl(url);
        else
            printOutf("!Not a web address: %s\n", address);
    }

    QListWidget* topics_;
    QListWidget* pages_;
    QTemporaryDir folder_;
    int selected_ = 0;
};

} // namespace

void setUpPyHelpPage(QWidget* page)
{
    // The page owns the new object as its QObject parent and deletes it, so no pointer is kept.
    new PyHelpPage(page);
}

void setUpHtmlHelpPage(QWidget* page)
{
    new HtmlHelpPage(page);
}

} // namespace tavrik
