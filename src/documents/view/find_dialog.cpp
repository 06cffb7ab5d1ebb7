#include "documents/view/find_dialog.h"

#include "documents/text_search.h"
#include "documents/view/rich_edit.h"
#include "ui/dialogs.h"
#include "ui_find_dialog.h"

namespace tavrik {

namespace {

class FindDialog : public QDialog {
public:
    explicit FindDialog(RichEdit& target) : QDialog(target.window()), document_(target.doc())
    {
        ui_.setupUi(this);
        connect(ui_.find, &QPushButton::clicked, this,
                [this] { find(ui_.fromTop->isChecked() ? SearchFrom::Top : SearchFrom::SelectionStart); });
        connect(ui_.findNext, &QPushButton::clicked, this, [this] { find(SearchFrom::SelectionEnd); });
        connect(ui_.findPrev, &QPushButton::clicked, this, [this] { find(SearchFrom::BeforeSelection); });
        connect(ui_.replace, &QPushButton::clicked, this,
                [this] { replaceSelection(document_, search(), ui_.replacement->text()); });
        connect(ui_.close, &QPushButton::clicked, this, &QDialog::reject);
    }

private:
    TextSearch search() const { return {ui_.what->text(), ui_.matchCase->isChecked(), ui_.wholeWord->isChecked()}; }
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
