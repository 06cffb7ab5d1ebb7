#pragma once

#include "shell/not_built.h"
#include "shell/shell.h"
#include "ui/canvas.h"

namespace tavrik {

class DiagramCanvas : public Canvas, public CommandTarget {
public:
    explicit DiagramCanvas(QWidget* parent) : Canvas(parent) { notBuilt("DiagramCanvas"); }

    bool command(Cmd, const CommandArgument& = {}) override { return false; }

protected:
    void draw(Painter&) override {}
};

} // namespace tavrik
