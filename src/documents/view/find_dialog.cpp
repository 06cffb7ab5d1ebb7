#include "documents/view/find_dialog.h"

#include "documents/text_search.h"
#include "documents/view/rich_edit.h"
#include "ui/dialogs.h"
#include "ui_find_dialog.h"

namespace tavrik {

namespace {

/// What the dialog read last, which the next one starts from.
TextSearch lastSearch;
QString lastReplacement;

class FindDialog : public QDialog {
public:
    explicit FindDialog(RichEdit& target) : QDialog(target.window()), document_(target.doc())
    {
        ui_.setupUi(this);
        // A selection within one line is what the user means to find.
        const QString selected = target.textCursor().selectedText();
        ui_.what->setText(!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) ? selected
                                                                                               : lastSearch.text);
        ui_.replacement->setText(lastReplacement);
        ui_.matchCase->setChecked(lastSearch.matchCase);
        ui_.wholeWord->setChecked(lastSearch.wholeWord);
        connect(ui_.find, &QPushButton::clicked, this,
                [this] { find(ui_.fromTop->isChecked() ? SearchFrom::Top : SearchFrom::SelectionStart); });
        connect(ui_.findNext, &QPushButton::clicked, this, [this] { find(SearchFrom::SelectionEnd); });
        connect(ui_.findPrev, &QPushButton::clicked, this, [this] { find(SearchFrom::BeforeSelection); });
        connect(ui_.replace, &QPushButton::clicked, this,
                [this] { replaceSelection(document_, search(), ui_.replacement->text()); });
        connect(ui_.close, &QPushButton::clicked, this, &QDialog::reject);
    }

private:
    TextSearch search() const
    {
        lastSearch = {ui_.what->text(), ui_.matchCase->isChecked(), ui_.wholeWord->isChecked()};
        lastReplacement = ui_.replacement->text();
        return lastSearch;
    }
    void find(SearchFrom from) { findText(document_, search(), from); }

    Ui::FindDialog ui_{};
    Document& document_;
};

} // namespace

void showFindDialog(RichEdit& target)
{
    showModeless(dialogs().find, new FindDialog(target));
}

} // namespace tavrik
