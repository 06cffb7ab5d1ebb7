#include "automata/proc_args.h"

#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "elements/scan.h"
#include "elements/variables.h"
#include "platform/text.h"
#include "shell/flag_words.h"

#include <vector>

namespace tavrik {
namespace {

std::vector<ProcArg> procArgs;
std::size_t fill = 0;

/// Each entry takes its type byte, its text and a terminating zero of the area.
std::size_t recordSize(std::string_view text)
{
    return text.size() + 2;
}

bool tracesStack()
{
    return sys2Flags.has(Sys2::PushPop) && traceFlags.has(TraceFlag::Output);
}

/// A name that no register holds may name a cell of the current sheet.
std::optional<std::string> namedCellText(std::string_view name)
{
    const int ref = cellRef(name);
    if (ref == 0 || leadingRun(name, CharClass::Name).size() != name.size() || !curSheetSlot().root)
        return std::nullopt;
    const auto texts = getElementTexts(ref >> itemBits, ref & itemMask);
    return texts ? std::optional(texts->id) : std::nullopt;
}

} // namespace

ComplexValue ArgValue::parts() const
{
    return type == ArgType::Complex ? complexParts(text) : ComplexValue{value, 0};
}

void clearProcArgs()
{
    procArgs.clear();
    fill = 0;
}

int procArgCount()
{
    return static_cast<int>(procArgs.size());
}

std::size_t procArgFill()
{
    return fill;
}

void pushProcArg(ArgType type, std::string_view text)
{
    if (tracesStack())
        printOutf("; %02x-%04x  %2d   push: %s\n", procArgs.size(), fill, static_cast<int>(type), text);
    if (procArgs.size() >= procArgLimit) {
        printOut("!argument stack overflow\n");
        return;
    }
    if (fill + recordSize(text) > procArgTextSize) {
        printOut("!argument stack overflow\n");
        return;
    }
    procArgs.push_back({type, std::string(text)});
    fill += recordSize(text);
}

void pushNumber(double value)
{
    pushProcArg(ArgType::Number, fmtNumber(value));
}

void pushComplex(ComplexValue value)
{
    pushProcArg(ArgType::Complex, complexText(value.re, value.im));
}

void pushMatrix(NodeId table)
{
    pushProcArg(ArgType::Matrix, std::to_string(table));
}

ProcArg popProcText()
{
    if (procArgs.empty()) {
        printOut("!argument stack over pop\n");
        return {ArgType::Number, "1"};
    }
    ProcArg entry = std::move(procArgs.back());
    procArgs.pop_back();
    fill -= recordSize(entry.text);
    if (tracesStack())
        printOutf("; %02x-%04x  %2d   pop:  %s\n", procArgs.size(), fill, static_cast<int>(entry.type), entry.text);
    return entry;
}

ArgValue popProcArg()
{
    ProcArg entry = popProcText();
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
        if (const auto reg = getRegister(value.text)) {
            // Registers that the interpreter's built-ins write carry no type: their texts read as numbers.
            value.type = reg->type == 0 ? ArgType::Number : static_cast<ArgType>(reg->type);
            value.text = reg->value;
        } else if (const auto cell = namedCellText(value.text)) {
            value.type = ArgType::Number;
            value.text = *cell;
        } else {
            value.type = ArgType::Marker;
            value.text.clear();
        }
        value.value = leadingDouble(value.text);
        break;
    default:
        break;
    }
    return value;
}

} // namespace tavrik
