#include "elements/slot_table.h"

#include "elements/tree.h"
#include "platform/check.h"

#include <algorithm>

namespace tavrik {

void SlotRow::clear()
{
    if (flags.has(SlotFlag::OwnsTexts))
        std::ranges::for_each(words_, freeText);
    flags.clear(SlotFlag::OwnsTexts);
    words_.clear();
}

void SlotRow::erase(int index)
{
    if (index < 0 || index >= count())
        return;
    if (flags.has(SlotFlag::OwnsTexts))
        freeText(word(index));
    words_.erase(words_.begin() + index);
}

Word SlotRow::word(int index) const
{
    return index >= 0 && index < count() ? words_[static_cast<size_t>(index)] : 0;
}

void SlotRow::append(Word word)
{
    words_.push_back(word);
}

std::string SlotRow::text(int index) const
{
    return flags.has(SlotFlag::OwnsTexts) ? textOf(word(index)) : lineOf(node(index));
}

std::vector<std::string> SlotRow::texts() const
{
    std::vector<std::string> all;
    for (int index = 0; index < count(); ++index)
        all.push_back(text(index));
    return all;
}

int SlotRow::indexOfText(std::string_view wanted) const
{
    for (int index = 0; index < count(); ++index)
        if (text(index) == wanted)
            return index;
    return -1;
}

void SlotRow::appendText(std::string_view text)
{
    insertText(count(), text);
}

void SlotRow::insertText(int index, std::string_view text)
{
    flags.set(SlotFlag::OwnsTexts);
    words_.insert(words_.begin() + std::clamp(index, 0, count()), storeText(text));
}

void SlotRow::setText(int index, std::string_view text)
{
    erase(index);
    insertText(index, text);
}

SlotRow& slotRow(int row)
{
    check(row >= 0 && row < slotRowCount, "the slot row exists");
    return slotTable[static_cast<size_t>(row)];
}

} // namespace tavrik
