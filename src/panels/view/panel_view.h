#pragma once

#include "shell/shell.h"

#include <QImage>
#include <QWidget>

namespace tavrik {

class PanelCanvas;
class TabStrip;

/// The panel view: the strip of panel tabs above the canvas that shows the current panel.
class PanelView : public QWidget, public CommandTarget {
public:
    explicit PanelView(QWidget* parent);

    /// Brings the tabs in line with `panelTable` and `curPanel`, then lays the current panel out and draws it.
    void redraw();

    /// Makes an open panel the current one.
    void selectPanel(int index);

    /// The current panel as it shows, without the marks that follow the mouse.
    QImage picture();

    bool command(Cmd id, const CommandArgument& argument = {}) override;

    /// The rows' rectangles are in this widget's coordinates.
    PanelCanvas& canvas() const { return *canvas_; }
    TabStrip& tabs() const { return *tabs_; }

private:
    void syncTabs();

    TabStrip* tabs_;
    PanelCanvas* canvas_;
    std::string shownPanel_;
};

} // namespace tavrik
