#pragma once

#include "frame/toolbar_context.h"
#include "shell/commands.h"

#include <QToolBar>

#include <string_view>

class QActionGroup;

namespace tavrik {

class CommandTarget;

/// How one of the buttons that follow the view looks. Without an icon it is blank.
struct ButtonLook {
    bool enabled = false;
    std::string_view tip{};
    std::string_view icon{};
    bool pressed = false;
};

/// The frame's toolbar. Its buttons are known by the commands that they send.
class Toolbar : public QToolBar {
public:
    Toolbar(CommandTarget& target, QWidget* parent);

    QAction& button(Cmd id) const;

    void setButtonEnabled(Cmd id, bool enabled);
    void setButtonIcon(Cmd id, std::string_view icon);
    void setButtonLook(Cmd id, const ButtonLook& look);

    /// Presses Pad, Panel, Sheet, Doc or Diag, and releases the others of its column.
    void press(Cmd id);
    bool isPressed(Cmd id) const;

    /// What the four context buttons do now.
    ToolbarMode contextMode() const { return contextMode_; }
    void setContextMode(ToolbarMode mode) { contextMode_ = mode; }

private:
    QAction* addButton(Cmd id, std::string_view icon, std::string_view tip);
    void addViewButton(QActionGroup& column, Cmd id, std::string_view icon, std::string_view text,
                       std::string_view tip);
    void addDivider();
    void addDiagramMenu();

    CommandTarget& target_;
    QIcon blankIcon_;
    ToolbarMode contextMode_ = ToolbarMode::View;
};

} // namespace tavrik
