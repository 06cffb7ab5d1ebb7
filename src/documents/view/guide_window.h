#pragma once

#include "documents/view/button_window.h"

namespace tavrik {

/// Shows `guideDocument()`: a tutorial whose buttons run prepared steps.
class GuideWindow : public ButtonWindow {
public:
    explicit GuideWindow(QWidget* parent);

    bool command(Cmd id, const CommandArgument& argument = {}) override;

    /// Also collapses the guide's passages and runs its AutoRun passage. Before the start-up is done, that run waits
    /// for runPendingAutoRun.
    bool openRtfFile(std::string path = {}) override;

    /// The start-up calls this once Python is running.
    void runPendingAutoRun();

    /// Executes an SIO package, for an empty path one that the user chooses, and shows the Guide.
    bool executeSio(const std::string& path);

protected:
    std::string_view viewName() const override { return "Guide"; }
    bool isActiveView() const override;
    void fillContextMenu(QMenu& menu) override;
    void clicked() override;

private:
    bool autoRunPending_ = false;
};

} // namespace tavrik
