#include "automata/proc_args.h"

#include "automata/matrices.h"

#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "elements/scan.h"
#include "elements/variables.h"
#include "platform/text.h"
#include "shell/flag_words.h"
#include "shell/settings.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace tavrik {
namespace {

/// Each entry takes its type byte, its text and a terminating zero of the area.
std::size_t recordSize(std::string_view text)
{
    return text.size() + 2;
}

/// A name that no register holds may name a cell of the current sheet; an empty cell holds no value.
std::optional<std::string> namedCellText(std::string_view name)
{
    const int ref = cellRef(name);
    if (ref == 0 || leadingRun(name, CharClass::Name).size() != name.size() || !curSheetSlot().root)
        return std::nullopt;
    const auto texts = getElementTexts(ref >> itemBits, ref & itemMask);
    return texts && !trim(texts->id).empty() ? std::optional(texts->id) : std::nullopt;
}

/// A text that a register of the interpreter or a cell holds: a number in the calculator's own form, else a text.
void readHeldText(ArgValue& value, std::string text)
{
    if (const auto number = parseDouble(text)) {
        value.type = ArgType::Number;
        value.text = fmtNumber(*number);
        value.value = *number;
    } else {
        value.type = ArgType::Plain;
        value.text = std::move(text);
    }
}

} // namespace

ComplexValue ArgValue::parts() const
{
    return type == ArgType::Complex ? complexParts(text) : ComplexValue{value, 0};
}

void ProcArgs::clear()
{
    entries_.clear();
    fill_ = 0;
    refused_ = false;
}

void ProcArgs::refuse(std::string_view message)
{
    if (std::exchange(refused_, true))
        return;
    printOut(message);
}

void ProcArgs::push(ArgType type, std::string_view text)
{
    if (tracesStack())
        printOutf("; %02x-%04x  %2d   push: %s\n", entries_.size(), fill_, static_cast<int>(type), text);
    // A value that is lost here would make every later one wrong.
    if (recordSize(text) > procArgTextSize) {
        refuse(fmt::format("!A value of {} characters is longer than the {} that the calculator holds.\n", text.size(),
                           procArgTextSize - recordSize({})));
        return;
    }
    if (entries_.size() >= procArgLimit || fill_ + recordSize(text) > procArgTextSize) {
        refuse("!argument stack overflow\n");
        return;
    }
    entries_.push_back({type, std::string(text)});
    fill_ += recordSize(text);
}

void ProcArgs::pushNumber(double value)
{
    push(ArgType::Number, fmtNumber(value));
}

void ProcArgs::pushComplex(ComplexValue value)
{
    push(ArgType::Complex, complexText(value.re, value.im));
}

void ProcArgs::pushMatrix(NodeId table)
{
    push(ArgType::Matrix, std::to_string(table.word()));
}

ProcArg ProcArgs::popText()
{
    if (entries_.empty()) {
        // An operand that is not there: what the process computes from the stand-in is no value.
        refuse("!argument stack over pop\n");
        return {ArgType::Number, "1"};
    }
    ProcArg entry = std::move(entries_.back());
    entries_.pop_back();
    fill_ -= recordSize(entry.text);
    if (tracesStack())
        printOutf("; %02x-%04x  %2d   pop:  %s\n", entries_.size(), fill_, static_cast<int>(entry.type), entry.text);
    return entry;
}

ArgValue ProcArgs::pop()
{
    return read(popText());
}

ArgValue ProcArgs::read(ProcArg entry)
{
    ArgValue value{entry.type, std::move(entry.text)};
    switch (value.type) {
    case ArgType::Marker:
        value.text.clear();
        break;
    case ArgType::Number:
    case ArgType::Complex:
        value.value = leadingDouble(value.text);
        break;
    case ArgType::RegisterRef:
        if (auto reg = getRegister(value.text); reg && reg->type != 0) {
            value.type = static_cast<ArgType>(reg->type);
            value.text = std::move(reg->value);
            value.value = leadingDouble(value.text);
        } else if (reg) {
            // Registers that the interpreter's built-ins write carry no type.
            readHeldText(value, std::move(reg->value));
        } else if (auto cell = namedCellText(value.text)) {
            readHeldText(value, std::move(*cell));
        } else {
            refuse(fmt::sprintf("!Unknown name: %s\n", namedText(value.text)));
            value.type = ArgType::Marker;
            value.text.clear();
        }
        break;
    default:
        break;
    }
    return value;
}

ArgValue ProcArgs::popOperand()
{
    ArgValue value = pop();
    switch (value.type) {
    case ArgType::Number:
    case ArgType::Complex:
    case ArgType::Matrix:
    case ArgType::Marker:
        break;
    default:
        refuse(fmt::sprintf("!'%s' is not a number.\n", namedText(value.text)));
        value.value = 0;
    }
    return value;
}

ArgValue ProcArgs::popNumberOperand(std::string_view process)
{
    ArgValue value = popOperand();
    if (value.is(ArgType::Matrix)) {
        // Read as a number, the matrix would be the node that holds its table.
        const MatrixSize size = matDims(NodeId::fromWord(static_cast<Word>(leadingInt(value.text))));
        refuse(fmt::sprintf("!%s takes numbers, and is given a %dx%d matrix.\n", process, size.rows, size.columns));
        value = {ArgType::Number, "0.", 0};
    }
    return value;
}

} // namespace tavrik
