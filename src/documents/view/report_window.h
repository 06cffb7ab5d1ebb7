#pragma once

#include "documents/view/button_window.h"

namespace tavrik {

/// Shows `reportDocument()`: the results of runs, and the buttons that the user embeds and edits.
class ReportWindow : public ButtonWindow {
public:
    explicit ReportWindow(QWidget* parent);

    bool command(Cmd id, const CommandArgument& argument = {}) override;

protected:
    std::string_view viewName() const override { return "Report"; }
    bool isActiveView() const override;
    void fillContextMenu(QMenu& menu) override;
    void clicked() override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrik
