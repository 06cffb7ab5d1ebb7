/*
 * Shows a small frameless list of names and keeps track of the line chosen in it. The owner fills
 * it with `setNames`, moves the choice by prefix or by steps, and reads it with `currentName`. A
 * line counts as chosen only while it is both current and selected.
 */
#include "data/view/picker_list.h"

#include "shell/qt_text.h"
#include "ui/dialogs.h"
#include "ui/icons.h"

#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrik {

PickerList::PickerList(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint), list_(new QListWidget)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(list_);
    list_->setUniformItemSizes(true);
    resize(240, 200);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        // A double click before the owner has set `onChoose` does nothing; calling an empty
        // std::function would throw.
        if (onChoose)
            onChoose();
    });
}

void PickerList::setNames(const std::vector<std::string>& names)
{
    std::vector<QString> sorted;
    sorted.reserve(names.size());
    for (const std::string& name : names)
        sorted.push_back(toQString(name));
    // Names that differ only in case keep the order they were given in.
    std::ranges::stable_sort(
        sorted, [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    const QIcon mark = namedIcon("arrow_right");
    list_->clear();
    for (const QString& name : sorted)
        list_->addItem(new QListWidgetItem(mark, name));
}

void PickerList::appendName(const std::string& name)
{
    list_->addItem(new QListWidgetItem(namedIcon("arrow_right"), toQString(name)));
}

std::optional<std::string> PickerList::currentName() const
{
    const QListWidgetItem* item = list_->currentItem();
    if (!item || !item->isSelected())
        return std::nullopt;
    const QString text = item->text();
    // Without " (" `indexOf` gives -1, for which `left` returns the whole text.
    return text.left(text.indexOf(u" (")).toStdString();
}

bool PickerList::selectPrefix(const std::string& prefix)
{
    const QString wanted = toQString(prefix);
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->text().startsWith(wanted, Qt::CaseInsensitive)) {
            list_->setCurrentRow(row);
            list_->scrollToItem(list_->item(row), QAbstractItemView::PositionAtCenter);
            return true;
        }
    }
    list_->setCurrentRow(-1);
    return false;
}

void PickerList::stepSelection(int step)
{
    const QListWidgetItem* item = list_->currentItem();
    // With nothing chosen, down starts at row 0 and up stays at none. From row 0, up gives -1,
    // which drops the choice; from row 2 of 3 lines, down gives 3, which is out of range and
    // changes nothing.
    const int row = item && item->isSelected() ? list_->currentRow() + step : (step > 0 ? 0 : -1);
    if (row < 0) {
        list_->clearSelection();
        list_->setCurrentRow(-1);
    } else if (row < list_->count()) {
        list_->setCurrentRow(row);
    }
}

int PickerList::count() const
{
    return list_->count();
}

void PickerList::placeAt(QPoint global)
{
    // std::clamp needs an upper bound that is not below the lower one, which std::max ensures when
    // the dialog is larger than the screen. With a screen from 0 to 1919 and a width of 240, x =
    // 1800 becomes 1679.
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    move(std::clamp(global.x(), screen.left(), std::max(screen.left(), screen.right() - width())),
         std::clamp(global.y(), screen.top(), std::max(screen.top(), screen.bottom() - height())));
}

void PickerList::showAsPicker()
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    showModeless(dialogs().picker, this);
}

} // namespace tavrik
