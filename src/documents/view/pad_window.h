#pragma once

#include "documents/view/code_window.h"

namespace tavrik {

/// One of the four editors for Python or, by its entry of `padLang`, SQL.
class PadWindow : public CodeWindow {
public:
    PadWindow(int number, QWidget* parent);

    bool command(Cmd id, const CommandArgument& argument = {}) override;

    /// Colours the whole text in the Pad's language and names the tab after it.
    void recolorPad();
    /// Makes the Pad a Pad of this language ("SQL" or any name for Python), as its language menu does.
    void setLanguage(std::string_view name);

    /// Its source file as source, an RTF file as RTF; a Pad without a file asks for a source file's name.
    bool saveOwnFile() override;

protected:
    std::string_view viewName() const override { return "Pad"; }
    bool isActiveView() const override;
    Language language() const override;
    void fillContextMenu(QMenu& menu) override;
    void run(RunMode mode, RunOutput output) override;
    std::string sourceName() const override;
    void runStatement(const QTextBlock& lastLine) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void showWordAtCaret();
    void showTypeOfSelection();

    int number_;
    bool noDatabaseSaid_ = false; ///< an SQL Pad has said that no database is open
};

} // namespace tavrik
