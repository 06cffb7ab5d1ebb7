#include "data/view/picker_dialog.h"
#include "data/view/python_pickers.h"
#include "shell/interaction.h"

#include "diagrams/element_edit.h"
#include "diagrams/layout.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/slot_table.h"
#include "elements/variables.h"
#include "elements/xml_text.h"
#include "panels/panel_values.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_view.h"
#include "platform/text.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"
#include "ui/picker.h"
#include "ui/views.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrik {
namespace {

/// An item ends at a comma or a closing bracket outside quotes.
std::size_t itemEnd(std::string_view list, std::size_t start)
{
    char quote = 0;
    for (std::size_t at = start; at < list.size(); ++at) {
        const char c = list[at];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '\'' || c == '"')
            quote = c;
        else if (c == ',' || c == ']')
            return at;
    }
    return list.size();
}

/// A blank that does not open an argument list makes an item worth quoting.
bool needsQuotes(std::string_view item)
{
    char quote = 0;
    for (std::size_t at = 0; at < item.size(); ++at) {
        const char c = item[at];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '\'' || c == '"')
            quote = c;
        else if (c == ' ' && (at + 1 >= item.size() || item[at + 1] != '('))
            return true;
    }
    return false;
}

/// The variable that a "$word" item sets: the item before it, without its quotes.
std::string variableOf(std::string_view shown)
{
    if (shown.starts_with('\'') || shown.starts_with('"'))
        shown.remove_prefix(1);
    return std::string(shown.substr(0, shown.find_first_of("'\"")));
}

class ItemPicker : public PickerDialog {
public:
    ItemPicker(ItemPickerMode mode, QWidget* parent)
        : PickerDialog("ItemPickerDialog", parent), mode_(mode),
          target_(mode == ItemPickerMode::Bitmap ? shell().interaction().curElement
                                                 : shell().panelState().selection.element)
    {
        slotRow(itemValueSlot).clear();
        if (mode_ == ItemPickerMode::Bitmap) {
            for (const std::string& name : slotRow(bitmapNameSlot).texts())
                addLine(name, "file_image");
            addLine("", "file_image");
        } else {
            list_->setSortingEnabled(true);
            for (const ChoiceItem& item : parseChoiceItems(xmlUnescape(getElemCode(target_)))) {
                addLine(item.shown, "_yes");
                slotRow(itemValueSlot).appendText(item.value);
                items_.push_back(item);
            }
        }
        selectCurrentValue();
        auto* const choose = new QPushButton("OK");
        choose->setDefault(true);
        connect(choose, &QPushButton::clicked, this, [this] { this->choose(); });
        connect(list_, &QListWidget::itemDoubleClicked, this, [this] { this->choose(); });
        layout_->addWidget(choose);
        resize(220, 200);
        if (mode_ == ItemPickerMode::Bitmap)
            placeAt(parent, {elem(target_).left + 10, elem(target_).bottom + 4});
        else
            placeAt(&views().panel->canvas(), {elem(target_).left + 20, elem(target_).bottom + 4});
    }

private:
    /// The list opens on what the element holds now, so that OK alone changes nothing.
    void selectCurrentValue()
    {
        std::string current = plainText(getElemPreset(target_));
        if (current.empty() && mode_ != ItemPickerMode::Bitmap)
            current = elemTitle(target_); // a field shows its title until a value is stored
        const auto item =
            std::find_if(items_.begin(), items_.end(), [&](const ChoiceItem& entry) { return entry.value == current; });
        const std::string shown = item != items_.end() ? item->shown : current;
        if (const auto found = list_->findItems(QString::fromStdString(shown), Qt::MatchExactly); !found.empty())
            list_->setCurrentItem(found.front());
    }

    void choose()
    {
        const auto shown = currentText();
        if (!shown || !list_->currentItem()->isSelected()) {
            printOut("!Please make a selection or cancel.");
            return;
        }
        if (mode_ == ItemPickerMode::Bitmap) {
            setElemPreset(target_, escapeText(*shown));
            putElem(target_);
            layoutElems();
            shell().redraw(Pane::Diagram);
        } else {
            endElementEdit();
            // The list is sorted, so the item is found by its text.
            const auto item = std::find_if(items_.begin(), items_.end(),
                                           [&](const ChoiceItem& entry) { return entry.shown == *shown; });
            setFieldValue(target_, item != items_.end() ? item->value : *shown);
            shell().redraw(Pane::Panel);
        }
        closePicker();
    }

    ItemPickerMode mode_;
    int target_;
    std::vector<ChoiceItem> items_;
};

} // namespace

std::vector<ChoiceItem> parseChoiceItems(std::string_view program)
{
    std::vector<ChoiceItem> items;
    const auto open = program.find('[');
    if (open == std::string_view::npos)
        return items;
    for (std::size_t start = open + 1; start < program.size();) {
        start = program.find_first_not_of(" \t", start);
        if (start == std::string_view::npos || program[start] == ']')
            break;
        const std::size_t end = itemEnd(program, start);
        const std::string_view item = trimRight(program.substr(start, end - start), " \t");
        start = end < program.size() && program[end] == ',' ? end + 1 : program.size();
        if (item.empty())
            continue;
        if (item.starts_with('$')) {
            if (!items.empty())
                setVariable(variableOf(items.back().shown), item);
            continue;
        }
        const auto colon = item.find(':');
        if (colon != std::string_view::npos) {
            items.push_back({std::string(item.substr(0, colon)), std::string(item.substr(colon + 1))});
            continue;
        }
        std::string shown = needsQuotes(item) ? "'" + std::string(item) + "'" : std::string(item);
        items.push_back({shown, shown});
    }
    return items;
}

void showItemPicker(ItemPickerMode mode, QWidget& view)
{
    // A group's label is being edited when the picture names are offered; the typing goes on there.
    (new ItemPicker(mode, &view))->open(mode != ItemPickerMode::Bitmap);
}

} // namespace tavrik
