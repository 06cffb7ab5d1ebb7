#pragma once

#include "documents/view/code_window.h"

namespace tavrik {

/// Which texts of an element the Formula window shows.
enum class FormulaLayout {
    Element,     ///< Identity, Reference, Presets, Program, Payload
    Cell,        ///< Cell, Show, Code
    Description, ///< Description, Program
};

/// Shows the texts of one element under headings such as "§[Program]", which cannot be edited.
/// `text()` gives them back for getMarkedSection, and `setSource` shows a single text without headings.
class FormulaWindow : public CodeWindow {
public:
    explicit FormulaWindow(QWidget* parent);

    bool command(Cmd id, const CommandArgument& argument = {}) override;

    void showElement(int row, FormulaLayout layout);

protected:
    std::string_view viewName() const override { return "Formula"; }
    bool isActiveView() const override;
    void fillContextMenu(QMenu& menu) override;
    void run(RunMode mode, RunOutput output) override;
    ScanState colorLine(const QTextBlock& line) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool isOnHeading() const;
    bool wouldEditHeading(const QKeyEvent& event) const;
};

} // namespace tavrik
