/*
 * Builds the window that pickers derive from: an icon list in a tool window, placed near its
 * target and shown as the one open picker. Derived classes fill it with `addLine` and read the
 * choice with `currentText` or `chosenName`, which both cut a line's note through `withoutNote`.
 */
#include "data/view/picker_dialog.h"

#include "elements/messages.h"
#include "platform/text.h"
#include "shell/qt_text.h"
#include "ui/icons.h"
#include "ui/picker.h"
#include "ui/placement.h"

#include <QCursor>
#include <QListWidget>
#include <QVBoxLayout>

namespace tavrik {

PickerDialog::PickerDialog(const char* name, QWidget* parent)
    : QDialog(parent, Qt::Tool), list_(new QListWidget), layout_(new QVBoxLayout(this))
{
    setObjectName(name);
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->setSpacing(4);
    layout_->addWidget(list_);
    list_->setIconSize({16, 16});
}

void PickerDialog::open(bool takeFocus)
{
    closePicker();
    setAttribute(Qt::WA_ShowWithoutActivating, !takeFocus);
    showModeless(dialogs().picker, this);
    if (takeFocus)
        list_->setFocus();
}

QListWidgetItem* PickerDialog::addLine(std::string_view text, std::string_view icon, int data)
{
    auto* const item = new QListWidgetItem(namedIcon(icon), toQString(text), list_);
    item->setData(Qt::UserRole, data);
    return item;
}

std::optional<std::string> PickerDialog::currentText() const
{
    const QListWidgetItem* const item = list_->currentItem();
    if (!item)
        return std::nullopt;
    return withoutNote(item->text().toStdString());
}

std::optional<std::string> PickerDialog::chosenName(std::string_view typed) const
{
    // Typed text wins over the list even when it is only blanks: it then trims to nothing and
    // brings the message, without falling back to the current line.
    std::string name(trim(withoutNote(typed.empty() ? currentText().value_or("") : typed)));
    if (name.empty()) {
        printOut("!Please make a selection or cancel.\n");
        return std::nullopt;
    }
    return name;
}

void PickerDialog::placeAt(QWidget* host, QPoint point)
{
    moveOnScreen(*this, host ? host->mapToGlobal(point) : point);
}

void PickerDialog::placeAtCursor()
{
    placeAt(nullptr, QCursor::pos() + QPoint(10, 16));
}

std::string withoutNote(std::string_view line)
{
    // Without a note `find` gives npos and the whole line stays; "sales (12)" gives "sales".
    return std::string(line.substr(0, line.find(" (")));
}

} // namespace tavrik
