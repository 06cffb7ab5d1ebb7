#pragma once

#include "shell/not_built.h"
#include "shell/shell.h"
#include "ui/canvas.h"

namespace tavrik {

class SheetCanvas : public Canvas, public CommandTarget {
public:
    explicit SheetCanvas(QWidget* parent) : Canvas(parent) { notBuilt("SheetCanvas"); }

    bool command(Cmd, const CommandArgument& = {}) override { return false; }

protected:
    void draw(Painter&) override {}
};

} // namespace tavrik
