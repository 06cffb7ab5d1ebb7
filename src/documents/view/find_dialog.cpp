/*
 * Fills the Find/Replace dialog for one editor and connects its buttons to searches in that
 * editor's document. Each search or replacement reads the fields through search(), which also
 * writes them to the frame's FindMemory, so the next dialog starts from what was last used. The
 * document and the memory are held by reference, so both must outlive the dialog.
 */
#include "documents/view/find_dialog.h"

#include "documents/text_search.h"
#include "documents/view/rich_edit.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/dialogs.h"
#include "ui_find_dialog.h"

namespace tavrik {

namespace {

class FindDialog : public QDialog {
public:
    FindDialog(RichEdit& target, FindMemory& memory)
        : QDialog(target.window()), document_(target.doc()), memory_(memory)
    {
        ui_.setupUi(this);
        // A selection within one line is what the user means to find.
        const QString selected = target.textCursor().selectedText();
        // selectedText() separates paragraphs with U+2029 instead of a newline, which is why that
        // character is tested here.
        ui_.what->setText(!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) ? selected
                                                                                               : memory_.text);
        ui_.replacement->setText(memory_.replacement);
        ui_.matchCase->setChecked(memory_.matchCase);
        ui_.wholeWord->setChecked(memory_.wholeWord);
        connect(ui_.find, &QPushButton::clicked, this,
                [this] { find(ui_.fromTop->isChecked() ? SearchFrom::Top : SearchFrom::SelectionStart); });
        // Starts behind the selection, so that the match just found is not found again.
        connect(ui_.findNext, &QPushButton::clicked, this, [this] { find(SearchFrom::SelectionEnd); });
        connect(ui_.findPrev, &QPushButton::clicked, this, [this] { find(SearchFrom::BeforeSelection); });
        connect(ui_.replace, &QPushButton::clicked, this,
                [this] { replaceSelection(document_, search(), ui_.replacement->text()); });
        connect(ui_.close, &QPushButton::clicked, this, &QDialog::reject);
    }

private:
    // It can be const although it stores the fields, because memory_ refers to an object outside
    // the dialog.
    TextSearch search() const
    {
        memory_ = {ui_.what->text(), ui_.replacement->text(), ui_.matchCase->isChecked(), ui_.wholeWord->isChecked()};
        return {memory_.text, memory_.matchCase, memory_.wholeWord};
    }
    void find(SearchFrom from) { findText(document_, search(), from); }

    Ui::FindDialog ui_{};
    Document& document_;
    FindMemory& memory_; ///< the frame's, which the next dialog starts from
};

} // namespace

void showFindDialog(RichEdit& target)
{
    showModeless(dialogs().find, new FindDialog(target, shell().frameState().lastFind));
}

} // namespace tavrik
