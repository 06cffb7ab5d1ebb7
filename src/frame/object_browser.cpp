/*
 * Asks the running Python interpreter for an object's members and shows them in a two-level tree.
 * showObjectBrowser checks the name, opens the one dialog or reuses it, and has it filled; the
 * fill sends a query, checks the mark on the first line of the answer and turns the rest into tree
 * items. The dialog deletes itself when closed, which empties the shared slot.
 */
#include "frame/object_browser.h"

#include "elements/messages.h"
#include "frame/frame.h"
#include "frame/pane_area.h"
#include "panels/help_panels.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/commands.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "ui/dialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace tavrik {

namespace {

// Also turns down the empty name, which is what a blank line or a stray comma gives.
bool isListed(std::string_view name)
{
    return !name.empty() && !name.starts_with('_') && !name.starts_with('!') && name != "im_class" &&
           name != "im_func" && name.find("im_self") == std::string_view::npos;
}

/// The first line of every answer, so that an object without members can be told from a name that fails.
constexpr std::string_view answerMark = "members of";

/// One statement, so that the warnings that some members give when touched (pandas' old index classes) stay out of
/// the answer.
std::string memberQuery(std::string_view path)
{
    // The path goes in as code, so it must be a dotted name. A member that is missing when read
    // counts as None, so its line lists the members of None.
    return fmt::format("with __import__('warnings').catch_warnings():\n"
                       "    __import__('warnings').simplefilter('ignore')\n"
                       "    print('\\n'.join(['{1}'] + [tr_n + ':' + ','.join(dir(getattr({0}, tr_n, None)))"
                       " for tr_n in dir({0}) if not tr_n.startswith('_')]))\n",
                       path, answerMark);
}

class ObjectBrowser : public QDialog {
public:
    ObjectBrowser() : QDialog(&mainFrame(), Qt::Tool)
    {
        setWindowTitle("Python Object Browser");
        setObjectName("objectBrowser");
        path_ = new QLineEdit(this);
        path_->setReadOnly(true);
        tree_ = new QTreeWidget(this);
        tree_->setHeaderHidden(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(path_);
        layout->addWidget(tree_);
        resize(360, 480);
    }

    void fill(const std::string& path)
    {
        path_->setText(toQString(path));
        tree_->clear();
        auto* root = new QTreeWidgetItem(tree_, {toQString(path)});
        root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        const std::string answer = evalText(memberQuery(path));
        if (!answer.starts_with(answerMark))
            printOutf("!The interpreter knows no object \"%s\".\n", path);
        // An answer of one line has no newline; the size is then used in place of npos, which
        // substr would throw on. The rest begins with the newline itself, and the empty line
        // before it is dropped by the parser.
        const std::size_t firstLineEnd = std::min(answer.find('\n'), answer.size());
        for (const ObjectMember& member : parseMemberListing(std::string_view(answer).substr(firstLineEnd))) {
            auto* item = new QTreeWidgetItem(root, {toQString(member.name)});
            for (const std::string& name : member.members)
                new QTreeWidgetItem(item, {toQString(name)});
        }
        root->setExpanded(true);
    }

private:
    QLineEdit* path_;
    QTreeWidget* tree_;
};

} // namespace

std::vector<ObjectMember> parseMemberListing(std::string_view answer)
{
    std::vector<ObjectMember> members;
    for (const std::string_view line : splitLines(answer)) {
        const std::size_t colon = line.find(':');
        // "shape:count,_x,index" gives shape with count and index. A line without a colon is a
        // name with no members, since substr then takes it whole.
        ObjectMember member{std::string(trim(line.substr(0, colon))), {}};
        if (!isListed(member.name))
            continue;
        if (colon != std::string_view::npos)
            for (const std::string_view name : split(line.substr(colon + 1), ','))
                if (const std::string_view clean = trim(name); isListed(clean))
                    member.members.emplace_back(clean);
        members.push_back(std::move(member));
    }
    return members;
}

void showObjectBrowser(std::string_view path)
{
    const std::string name(trim(path));
    if (!isDottedName(name)) {
        printOutf("!\"%s\" is not the name of a Python object.\n", name);
        return;
    }
    QPointer<QDialog>& slot = dialogs().objectBrowser;
    if (!slot) {
        // Has to come before the canvas is measured below, so that the window is placed over the
        // view it belongs to.
        shell().command(Cmd::ShowResources);
        auto* browser = new ObjectBrowser;
        slot = browser;
        browser->setAttribute(Qt::WA_DeleteOnClose);
        // Over the left of the resources view, below its tabs, so that the diagram stays in sight beside it.
        const QWidget& canvas = paneWidget(Pane::Diagram);
        const QPoint corner = canvas.mapToGlobal(QPoint(0, 0));
        browser->setGeometry(corner.x(), corner.y(), browser->width(), std::max(200, canvas.height()));
        browser->show();
    }
    // The slot is typed as QDialog, and the cast holds because an ObjectBrowser is what is put
    // there above.
    auto& browser = static_cast<ObjectBrowser&>(*slot);
    browser.fill(name);
    browser.raise();
}

void closeObjectBrowser()
{
    // Null when no browser is open or it has deleted itself.
    if (QDialog* browser = dialogs().objectBrowser)
        browser->close();
}

} // namespace tavrik
