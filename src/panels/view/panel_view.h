#pragma once

#include "shell/shell.h"

#include <QWidget>

class QTabBar;

namespace tavrik {

class PanelCanvas;

/// The panel view: the strip of panel tabs above the canvas that shows the current panel, with its scroll bars.
class PanelView : public QWidget, public CommandTarget {
public:
    explicit PanelView(QWidget* parent);

    /// Brings the tabs in line with `panelTable` and `curPanel`, then lays the current panel out and draws it.
    void redraw();

    /// Makes an open panel the current one.
    void selectPanel(int index);

    bool command(Cmd id, const CommandArgument& argument = {}) override;
};

} // namespace tavrik
