// The calculator's names: identifiers, assignments to registers and sheet cells, and values shown in the sheet.

#include "automata/calc_state.h"
#include "automata/matrices.h"
#include "automata/proc_args.h"
#include "automata/processes.h"
#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "elements/attr_line.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "elements/scan.h"
#include "elements/tree_edit.h"
#include "elements/variables.h"
#include "platform/text.h"
#include "shell/shell.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <optional>

namespace tavrik {
namespace {

using namespace proc_result;

constexpr std::size_t longestShowName = 127;
constexpr int valueBlockSize = 0x101;

/// The item word of a text that is a cell reference and nothing more, else 0.
int wholeCellRef(std::string_view text)
{
    return leadingRun(text, CharClass::Name).size() == text.size() ? cellRef(text) : 0;
}

/// Whether an entry can name a register: a letter, ":", "_", "$" or "." first.
bool isNameText(std::string_view text)
{
    return !text.empty() && (hasClass(text.front(), CharClass::Letter) || contains(":_$.", text.substr(0, 1)));
}

/// Whether the calculator reads the name as a constant rather than as a register.
bool isConstantName(std::string_view name)
{
    return name == "pi" || name == "Pi" || name == "e" || equalsNoCase(name, "true") || equalsNoCase(name, "false");
}

/// Stores a value in a register. A matrix is copied, so that each register owns its table and releases only that.
/// A constant's name is refused: a formula could never read what it would hold.
bool storeValue(ProcArgs& args, std::string_view name, ArgType type, std::string_view text)
{
    if (isConstantName(name)) {
        args.refuse(fmt::sprintf("!%s is a constant and cannot be given a value.\n", namedText(name)));
        return false;
    }
    std::string stored(text);
    if (type == ArgType::Matrix && isMatrixTable(static_cast<Word>(leadingInt(text))))
        stored = std::to_string(copyTable(NodeId::fromWord(static_cast<Word>(leadingInt(text)))).word());
    if (const NodeId old = setRegister(name, stored, static_cast<int>(type)))
        clearTable(old, args.traceOutput());
    return true;
}

std::string blockTitle(std::string& shownName)
{
    if (!shownName.empty() && shownName.size() + 2 <= longestShowName)
        shownName += " =";
    return shownName;
}

/// A block at the end of the current sheet's trees, which the sheet shows one after another. Its first row, which a
/// sheet shows as the names row, is its title.
class SheetBlock {
public:
    SheetBlock(const RlValues& header, std::string& shownName)
    {
        DataSlot& sheet = curSheetSlot();
        if (!sheet.root) {
            printOut("!There is no sheet to show the value in.\n");
            return;
        }
        NodeId tree = lastSibling(sheet.root);
        if (firstChild(tree))
            tree = insertNamed("", tree, RelCode::After);
        const std::string title = blockTitle(shownName);
        header_ = addDatasetHeader(tree, title);
        setRl(header_, header);
        addRow(escapeText(title));
    }

    explicit operator bool() const { return header_ != noNode; }

    void addRow(std::string_view storedRow) { last_ = appendSheetRow(header_, last_, storedRow); }

    ~SheetBlock()
    {
        if (!header_)
            return;
        sizeSheetColumns(curSheet());
        shell().redraw(Pane::Sheet);
    }

private:
    NodeId header_ = noNode;
    NodeId last_ = noNode;
};

} // namespace

void showTable(Calculator& calculator, NodeId table)
{
    if (!isMatrixTable(table))
        return;
    const NodeId source = firstChild(table);
    SheetBlock block(rlOf(source), calculator.shownName);
    if (!block)
        return;
    for (const NodeId row : children(source))
        if (typeOf(row) == ElemType::DataRow && parseNodeAttrs(row).has("id"))
            block.addRow(rawAttrOf(row, "id"));
}

void showValue(Calculator& calculator, std::string_view text)
{
    SheetBlock block(RlValues{.type = ElemType::Table, .image = valueBlockSize}, calculator.shownName);
    if (block)
        block.addRow(escapeText(text));
}

void clearTable(NodeId table, TraceOutput output)
{
    if (!isMatrixTable(table))
        return;
    const NodeId header = firstChild(table);
    for (const NodeId row : children(header)) {
        if (tracesDetail(output, Sys2::Trace))
            printLinef("?....clear.: %8d [%s]", youngerSibling(row).word(), lineOf(row));
    }
    freeSubtree(header);
}

int procIdent(CalcRun& run, std::string_view text)
{
    if (text.starts_with('#')) {
        const std::string_view rest = text.substr(1);
        if (!rest.empty() && hasClass(rest.front(), CharClass::Digit)) {
            run.args.push(ArgType::Number, rest);
            if (tracesCalculator(run))
                printOutf("!......code != S_NUM.: %d\n", 0);
        } else {
            run.args.push(ArgType::Code, rest);
        }
    } else if (text == "pi" || text == "Pi") {
        run.args.pushNumber(std::numbers::pi);
    } else if (text == "e") {
        run.args.pushNumber(std::numbers::e);
    } else if (isConstantName(text)) {
        run.args.pushNumber(equalsNoCase(text, "true") ? 1 : 0);
    } else if (text.ends_with('\'')) {
        const std::string_view name = text.substr(0, text.size() - 1);
        const auto reg = getRegister(name);
        const auto table = NodeId::fromWord(static_cast<Word>(reg ? leadingInt(reg->value) : 0));
        if (!reg || reg->type != static_cast<int>(ArgType::Matrix) || !isMatrixTable(table)) {
            printOutf("!%s is not a matrix: only a matrix can be transposed.\n", name);
            return stop;
        }
        run.args.pushMatrix(matTranspose(table));
    } else {
        run.args.push(ArgType::RegisterRef, text);
    }
    return goOn;
}

int procAssign(CalcRun& run, std::string_view)
{
    const ArgValue value = run.args.pop();
    if (run.args.refused())
        return stop;
    // What a print statement left below is no destination: then this shows the value, as on an empty stack.
    std::optional<ProcArg> destination;
    if (run.args.count() > 0) {
        destination = run.args.popText();
        // lu and vec leave a first matrix below the one that is assigned; it goes.
        while (destination->type == ArgType::Matrix && run.args.count() > 0)
            destination = run.args.popText();
        if (!isNameText(destination->text)) {
            run.args.push(destination->type, destination->text);
            destination.reset();
        }
    }
    if (!destination) {
        const auto reg = getRegister(value.text);
        if (!reg) {
            run.args.refuse(fmt::sprintf("!Unknown name: %s\n", namedText(value.text)));
            return stop;
        }
        run.calculator.shownName = value.text.substr(0, longestShowName);
        if (reg->type == static_cast<int>(ArgType::Matrix)) {
            if (value.text.ends_with('\''))
                printOut("!Transpose must be stored first.\n");
            else
                showTable(run.calculator, NodeId::fromWord(static_cast<Word>(leadingInt(reg->value))));
        } else if (reg->type == static_cast<int>(ArgType::Name)) {
            const std::string quoted = fetchChainText(static_cast<Word>(leadingInt(reg->value)));
            showValue(run.calculator, quoted.size() >= 2 ? std::string_view(quoted).substr(1, quoted.size() - 2) : "");
        } else {
            showValue(run.calculator, reg->value);
        }
        return goOn;
    }
    if (const int cell = wholeCellRef(destination->text)) {
        if (!curSheetSlot().root) {
            printOut("!There is no sheet to write the cell in.\n");
            return stop;
        }
        setElementTexts(value.text, {}, cell >> itemBits, cell & itemMask);
        shell().redraw(Pane::Sheet);
        return goOn;
    }
    return storeValue(run.args, destination->text, value.type, value.text) ? goOn : stop;
}

int procMany(CalcRun& run, std::string_view argument)
{
    if (argument == "(") {
        run.args.push(ArgType::Marker, marker::many);
        return goOn;
    }
    constexpr std::size_t slotCount = 4;
    std::array<std::optional<ProcArg>, slotCount> slots;
    while (run.args.count() > 0) {
        ProcArg entry = run.args.popText();
        if (entry.type == ArgType::Marker && entry.text == marker::many)
            break;
        // The names are what `dest` pushed; every other entry but a marker is a value, whatever its text begins
        // with: "nan", "-inf" and "-2." are values too.
        const bool name = entry.type == ArgType::Destination && isNameText(entry.text);
        if (!name && entry.type != ArgType::Marker) {
            if (const auto free = std::find(slots.begin(), slots.end(), std::nullopt); free != slots.end())
                *free = std::move(entry);
        } else if (name) {
            const auto filled =
                std::find_if(slots.begin(), slots.end(), [](const auto& slot) { return slot.has_value(); });
            if (filled != slots.end()) {
                if (!storeValue(run.args, entry.text, (*filled)->type, (*filled)->text))
                    return stop;
                filled->reset();
            }
        }
    }
    return goOn;
}

} // namespace tavrik
