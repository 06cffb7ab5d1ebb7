/*
 * Builds the toolbar and lets the rest of the program change its buttons by command id. The
 * constructor adds the buttons in their order on the bar, and each of them sends its command to
 * the one target when it is triggered. No button is kept in a field: addButton attaches the id to
 * the action, and later calls find the action through it. The view buttons form two groups, one
 * for each side of the frame, in which Qt keeps at most one button checked.
 */
#include "frame/toolbar.h"

#include "platform/check.h"
#include "shell/qt_text.h"
#include "ui/icons.h"
#include "ui/menus.h"

#include <QActionGroup>
#include <QFrame>
#include <QToolButton>

namespace tavrik {

namespace {

constexpr QSize iconExtent{16, 16};
constexpr QSize dividerExtent{11, 20};

QIcon blankIcon()
{
    // Has the size of a real icon, so that a button without a picture takes the same room as the
    // others.
    QPixmap blank(iconExtent);
    blank.fill(Qt::transparent);
    return blank;
}

} // namespace

// The blank icon is made once and kept, because setButtonIcon compares cache keys and a newly made
// icon would have a new key each time. The target has to outlive the toolbar, since the buttons
// send their commands to it.
Toolbar::Toolbar(CommandTarget& target, QWidget* parent) : QToolBar(parent), target_(target), blankIcon_(blankIcon())
{
    setMovable(false);
    setIconSize(iconExtent);

    addButton(Cmd::LoadFile, "tool_load", "Load File");
    addButton(Cmd::Save, "tool_save", "Save without Closing");
    addButton(Cmd::Close, "tool_close", "Close, Cancel, or Clear");
    addButton(Cmd::Print, "tool_print", "Print");
    addDivider();
    addButton(Cmd::CutButton, "tool_cut", "Cut");
    addButton(Cmd::CopyButton, "tool_copy", "Copy");
    addButton(Cmd::PasteButton, "tool_paste", "Paste");
    addButton(Cmd::SearchButton, "tool_search", "Search/Replace");
    addDivider();
    // Undo and Redo start disabled and wait for setButtonEnabled or setButtonLook to turn them on.
    addButton(Cmd::Undo, "tool_undo", "Undo")->setEnabled(false);
    addButton(Cmd::Redo, "tool_redo", "Redo")->setEnabled(false);
    addDivider();
    // The group belongs to the toolbar, which deletes it. With separate groups, a choice on the
    // left leaves the one on the right as it is.
    auto* left = new QActionGroup(this);
    addViewButton(*left, Cmd::ShowEditors, "tool_pad", "Pad", "Active Editors");
    addViewButton(*left, Cmd::ShowPanels, "tool_panel", "Panel", "Solution Panels");
    addDivider();
    addButton(Cmd::ControlMode, "tool_control", "Control and Communications");
    addButton(Cmd::Vista, "tool_vista0", "Select Vista/Resize Windows");
    addDivider();
    // These four start with the blank icon until a call such as setButtonLook gives them a
    // picture.
    addButton(Cmd::Methods, {}, "Methods");
    addButton(Cmd::Protocol, {}, "Protocol");
    addButton(Cmd::Perform, {}, "Perform");
    addButton(Cmd::Execute, {}, "Execute");
    addDivider();
    auto* right = new QActionGroup(this);
    addViewButton(*right, Cmd::ShowSheets, "tool_sheet", "Sheet", "DataSets and Spreadsheets");
    addViewButton(*right, Cmd::ShowDocuments, "tool_doc", "Doc", "Work Product Documents");
    addViewButton(*right, Cmd::ShowDiagram, "tool_diagram", "Diag", "Process Diagrams");
    // Has to come after the ShowDiagram button is added, since the menu is attached to that
    // button.
    addDiagramMenu();
}

// Asking for an id that was never added is a programming error and is caught here, so callers get
// a reference and need no test for null.
QAction& Toolbar::button(Cmd id) const
{
    QAction* action = findCommand(*this, id);
    check(action != nullptr, "the toolbar has this button");
    return *action;
}

void Toolbar::setButtonEnabled(Cmd id, bool enabled)
{
    button(id).setEnabled(enabled);
}

void Toolbar::setButtonIcon(Cmd id, std::string_view icon)
{
    // A Pad renews the context buttons on every move of the mouse, and setIcon always repaints.
    const QIcon wanted = icon.empty() ? blankIcon_ : namedIcon(icon);
    // Copies of one QIcon share a cache key, so equal keys mean that the same picture is already
    // showing.
    if (QAction& action = button(id); action.icon().cacheKey() != wanted.cacheKey())
        action.setIcon(wanted);
}

void Toolbar::setButtonLook(Cmd id, const ButtonLook& look)
{
    QAction& action = button(id);
    action.setEnabled(look.enabled);
    action.setToolTip(toQString(look.tip));
    // The button is checkable only while it is to look pressed, so a click cannot leave it pressed
    // by itself. Giving a view button an unpressed look this way would also take away its
    // checkable state, which press depends on.
    action.setCheckable(look.pressed);
    action.setChecked(look.pressed);
    setButtonIcon(id, look.icon);
}

void Toolbar::press(Cmd id)
{
    // Checking a button in a group releases the one checked before. It does not emit triggered, so
    // no command is sent and a view can mark its button without being opened again.
    button(id).setChecked(true);
}

bool Toolbar::isPressed(Cmd id) const
{
    return button(id).isChecked();
}

QAction* Toolbar::addButton(Cmd id, std::string_view icon, std::string_view tip)
{
    QAction* action = addAction(QString());
    action->setToolTip(toQString(tip));
    // The id must be attached before the icon is set, because setButtonIcon finds the action
    // through it.
    setCommandId(*action, id);
    setButtonIcon(id, icon);
    connect(action, &QAction::triggered, this, [this, id] { sendCommand(target_, id); });
    return action;
}

void Toolbar::addViewButton(QActionGroup& column, Cmd id, std::string_view icon, std::string_view text,
                            std::string_view tip)
{
    QAction* action = column.addAction(addButton(id, icon, tip));
    action->setText(toQString(text));
    action->setCheckable(true);
    // The cast holds because QToolBar makes a QToolButton for a plain action. The style is set on
    // this button alone, so the others keep the style of the bar.
    static_cast<QToolButton*>(widgetForAction(action))->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

/// Qt's own separator is all but invisible in its default style.
void Toolbar::addDivider()
{
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::VLine);
    line->setFixedSize(dividerExtent);
    line->setForegroundRole(QPalette::Mid);
    addWidget(line);
}

void Toolbar::addDiagramMenu()
{
    auto* menu = new QMenu(this);
    addCommand(*menu, target_, Cmd::ShowDiagram, "Diagrams");
    addCommand(*menu, target_, Cmd::ShowResources, "Resources/Tools");
    auto* diag = static_cast<QToolButton*>(widgetForAction(&button(Cmd::ShowDiagram)));
    diag->setMenu(menu);
    // Splits the button: its main part still sends ShowDiagram, and only the arrow beside it opens
    // the menu. setMenu does not take ownership, which is why the menu has the toolbar as its
    // parent.
    diag->setPopupMode(QToolButton::MenuButtonPopup);
}

} // namespace tavrik
