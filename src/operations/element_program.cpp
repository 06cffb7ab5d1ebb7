#include "operations/element_program.h"

#include "data/data_slots.h"
#include "data/python_file.h"
#include "data/python_to_sheet.h"
#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"
#include "documents/marker.h"
#include "documents/source_text.h"
#include "documents/view/run_selection.h"
#include "elements/char_class.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/slot_table.h"
#include "elements/xml_text.h"
#include "operations/harvest.h"
#include "operations/named_commands.h"
#include "operations/output_target.h"
#include "operations/placeholders.h"
#include "operations/quote_tracker.h"
#include "operations/register_forms.h"
#include "operations/words.h"
#include "panels/element_export.h"
#include "panels/mimic_chain.h"
#include "panels/panel_state.h"
#include "panels/panel_table.h"
#include "panels/program_traits.h"
#include "panels/view/panel_commands.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/python_literal.h"
#include "shell/flag_words.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"
#include "shell/shell.h"

namespace tavrik {

namespace {

constexpr std::string_view selectedRowsFrame = "tr_temp";
constexpr std::string_view modulePrefix = "tr.";
constexpr std::string_view insetCall = "tr.inset(";

/// Whether a program may be one that only computes a value, which then gets a variable for it. Only Python can tell
/// once the placeholders are gone: "import os; os.getcwd()" is one line, but no expression.
bool mayTakeImplicitResult(std::string_view program)
{
    const std::string_view laterLines = program.substr(std::min(program.find('\n'), program.size()));
    const bool isOneLine = std::ranges::none_of(laterLines, [](char c) { return hasClass(c, CharClass::Name); });
    return isOneLine && !program.empty() && !program.starts_with(insetCall) && !contains(toLower(program), "$r");
}

bool isOneExpression(std::string_view python)
{
    const std::string_view code = trim(python);
    return !code.empty() &&
           evalText(fmt::format("{}.is_expression({})\n", supportModule, pythonLiteral(code))).starts_with("True");
}

/// Whether the program stored a value under `result` and left it to be printed; one that prints it itself, as in
/// print($r.summary()), or only reads it, has shown what it wants to.
bool leavesResultToPrint(std::string_view python, std::string_view result)
{
    return evalText(
               fmt::format("{}.shows_result({}, {})\n", supportModule, pythonLiteral(python), pythonLiteral(result)))
        .starts_with("True");
}

bool rowsAreSelected()
{
    return dataSlots()[curSheet()].sheetFlags.has(SheetFlag::RowsSelected);
}

/// ", price, qty"
std::string markedColumns(ColumnMark mark, const std::vector<std::string>& names)
{
    std::string list;
    for (std::size_t field = 0; field < std::min<std::size_t>(names.size(), maxSheetColumns); ++field)
        if (curSheetSlot().columnMark[field] == mark)
            list += ", " + columnItem(names[field]);
    return list;
}

/// The controls that stand before an Operator, from its section's start or the result field of its level on.
std::string groupParameters(int row, const Panel& panel)
{
    const int level = elem(row).level;
    int end = row;
    for (int above = row - 1; panel.holds(above); --above) {
        const Element& element = elem(above);
        if (element.is(ElemType::Operator) && element.level == level)
            end = above;
        else if (element.is(ElemType::ResultField) ? element.level == level
                                                   : element.is(ElemType::Popup) && element.level < level)
            return harvestParameters(above, end, HarvestExtent::UpToEnd);
    }
    return {};
}

std::string ownParameters(int row)
{
    const bool inPanel = currentPanel().holds(row);
    return harvestParameters(row, inPanel ? currentPanel().endElem : levelEnd[curLevel], HarvestExtent::Subtree);
}

void echo(std::string_view text)
{
    for (std::string_view line : splitLines(text))
        printOutf(";%s\n", line);
    printOut("\n");
}

/// A line of an element's program belongs to the run of the program.
bool runOperation(std::string_view line)
{
    return shell().operations().execVqzt(line.substr(modulePrefix.size()), shell().operations().runTarget());
}

enum class OnFinalWord { GoOn, Stop };

/// Runs the "tr.inset(" lines of a text and returns its other lines; nothing when one of them ends the program.
std::optional<std::string> runInsetLines(std::string_view text, OnFinalWord onFinalWord)
{
    std::string python;
    for (std::string_view line : splitLines(text)) {
        if (!line.starts_with(insetCall))
            python.append(line).append("\n");
        else if (!runOperation(line) && onFinalWord == OnFinalWord::Stop)
            return std::nullopt;
    }
    return python;
}

/// An argument that came to nothing leaves two commas behind.
std::string withoutDoubledCommas(std::string_view text)
{
    std::string python;
    for (QuoteTracker quotes; !text.empty();) {
        if (!quotes.inString() && text.starts_with(",,") && !python.ends_with("tr.gen("))
            text.remove_prefix(1);
        else
            python += quotes.take(text);
    }
    return python;
}

bool isNumericColumn(const std::string& frame, const std::string& column)
{
    const std::string query = pythonLiteral(column) + " in " + frame + "[:0].select_dtypes(include=[np.number])";
    return evalText(query).starts_with("True");
}

bool isStepping()
{
    return shell().panelState().chain.next != 0 || shell().panelState().chain.mark != 0;
}

/// One run of an element's program, or of a text that belongs to no element.
class ProgramRun {
public:
    ProgramRun(Flags<ExecFlag> flags, std::string_view text, const ProgramOptions& options, bool echoes,
               int& resultNumber, RunTarget& run)
        : flags_(flags), text_(text), row_(!flags.any() && !text.empty() ? 0 : shell().panelState().selection.element),
          output_(options.output.value_or(run.output)), echoes_(echoes), xFrame_(options.xFrame),
          resultNumber_(resultNumber), run_(run)
    {
    }

    bool run()
    {
        // What the program starts, its commands and the operations that its Python queues, writes where it does.
        const ScopedValue running(run_, RunTarget{output_, run_.answer});
        clearSlot(elementInfoSlot);
        const std::string program = chooseProgram();
        if (program.empty()) {
            if (row_)
                runCommand(elemTitle(row_));
            return true;
        }
        if (!prepareTables(program))
            return false;
        const auto python = expand(program);
        if (!python)
            return true;
        if (echoes_)
            echo(*python);
        settings().sys2Flags.clear(Sys2::EchoProgram);
        if (!deliver(*python))
            return false;
        advanceMimic();
        return true;
    }

private:
    std::string chooseProgram()
    {
        if (!row_)
            return flags_.any() ? "" : text_;
        std::string program = plainText(flags_.has(ExecFlag::DataText)           ? getElemTime(row_)
                                        : flags_.has(ExecFlag::TextAsOwnProgram) ? text_
                                                                                 : getElemCode(row_));
        implicitResult_ = mayTakeImplicitResult(program);
        return program;
    }

    bool prepareTables(std::string_view program) const
    {
        if (flags_.has(ExecFlag::SheetAsTable))
            return buildPyTable(curSheetSlot().root, PyTableKind::DataFrame, text_);
        if (!rowsAreSelected())
            return true;
        // The change would reach only the copy of the selected rows, and the sheet would show that copy.
        if (programTraits(program, RowSource::Text).has(Behaviour::ToolbarBit0)) {
            printOut("!A Munge Operator changes the whole DataFrame: press Clear to drop the selection of rows.\n");
            return false;
        }
        return buildPyTable(curSheetSlot().root, PyTableKind::DataFrame, selectedRowsFrame);
    }

    /// The part of the prologue that does not come from the element's own controls.
    std::string surroundings(const std::string& frame, const std::vector<std::string>& names) const
    {
        std::string lines = row_ && elem(row_).is(ElemType::Operator) ? plainText(getElemPreset(row_)) : "";
        if (!lines.empty() && !lines.ends_with('\n'))
            lines += '\n';
        for (const auto& [letter, mark] : {std::pair('x', ColumnMark::X), {'y', ColumnMark::Y}, {'z', ColumnMark::Z}}) {
            const std::string columns = markedColumns(mark, names);
            if (mark == ColumnMark::X && flags_.has(ExecFlag::SheetAsTable))
                lines += fmt::format("$x @{}{}\n", text_, columns);
            else if (!columns.empty())
                lines += fmt::format("${} @{}{}\n", letter, frame, columns);
        }
        return row_ ? lines + groupParameters(row_, currentPanel()) : lines;
    }

    std::optional<std::string> expand(const std::string& program)
    {
        const std::vector<std::string> names = sheetColumnNames(curSheetSlot().root);
        ProgramContext context{sheetIdentifier(curSheetName()), {names.begin() + (names.empty() ? 0 : 1), names.end()}};
        context.selectedRowsFrame = rowsAreSelected() ? selectedRowsFrame : "";
        context.isNumericColumn = isNumericColumn;
        context.newResultName = [this] { return newResultName(); };

        surroundings_ = surroundings(context.sheetFrame, names);
        const std::string prologue = surroundings_ + (row_ ? ownParameters(row_) : "");
        if (echoes_)
            echo(prologue);
        Registers registers;
        const std::string preamble = defineRegisters(prologue, registers);
        if (const auto name = unusableResultName(registers[reg::result])) {
            printOutf("!The result name \"%s\" is not a Python name: use letters, digits and \"_\".\n", *name);
            return std::nullopt;
        }

        const auto expansion = expandPlaceholders(program, registers, context);
        if (!expansion || !acceptSelections(*expansion))
            return std::nullopt;
        resultName_ = expansion->resultName;
        if (xFrame_ && !expansion->xFrame.empty())
            *xFrame_ = expansion->xFrame;
        const auto before = runInsetLines(preamble, OnFinalWord::GoOn);
        const auto body = runInsetLines(expansion->python, OnFinalWord::Stop);
        if (!body)
            return std::nullopt;
        std::string python = withoutDoubledCommas(*body);
        if (implicitResult_ && isOneExpression(python)) {
            if (const auto target = expandPlaceholders("$r=", registers, context)) {
                python.insert(0, target->python);
                // The value is printed under the name that the Operator's result field gives, as under one of ours.
                resultName_ =
                    target->resultName.empty() ? std::string(trimRight(target->python, "= ")) : target->resultName;
            }
        } else if (resultName_.empty() && !registers[reg::result].empty()) {
            if (const auto target = expandPlaceholders("$r=", registers, context))
                fieldResult_ = trimRight(target->python, "= ");
        }
        program_ = runnableSource(*before + python);
        return program_;
    }

    std::string newResultName() const
    {
        // A result that was listed as a sheet is that sheet's DataFrame from then on.
        if (resultNumber_ == noResultNumber || findDataSlot(fmt::format("tr{}", resultNumber_)))
            resultNumber_ = nextResultNumber();
        std::string name = fmt::format("tr{}", resultNumber_);
        const std::string entry = name + "\t" + (row_ ? elemTitle(row_) : "");
        if (slotRow(resultVarSlot).indexOfText(entry) < 0)
            slotRow(resultVarSlot).appendText(entry);
        return name;
    }

    /// False, after a message, when the program lacks a selection that it needs.
    bool acceptSelections(const Expansion& expansion) const
    {
        for (const std::string& note : expansion.notes)
            slotRow(elementInfoSlot).appendText(note);
        Flags<Behaviour> lacking = expansion.missing;
        if (row_ && !flags_.has({ExecFlag::DataText, ExecFlag::TextAsOwnProgram}))
            lacking.set(elem(row_).behaviourFlags.without(expansion.provided));
        if (row_ && expansion.missing.any()) {
            elem(row_).behaviourFlags.set(Behaviour::SelectionMissing);
            shell().redraw(Pane::Panel);
        }
        std::string letters;
        for (int selection = reg::x; selection <= reg::t; ++selection)
            if (lacking.has(needOf(selection)))
                letters += fmt::format("{} ", selectionLetter(selection));
        if (letters.empty())
            return true;
        // A result listed as a sheet becomes the current one, and the marks are those of the current sheet.
        printPiece(fmt::sprintf("The following are missing sources in the sheet \"%s\": ", curSheetName()));
        printOutf("!%s\n", letters);
        return false;
    }

    /// Runs the Python, or embeds the element in the Report instead; then records the step in the Mimic document.
    bool deliver(const std::string& python) const
    {
        const bool toReport = output_ == RunOutput::Report;
        const bool embeds = row_ && toReport && !isStepping() && settings().sys3Flags.has(Sys3::EmbedAsButton);
        const bool runs = toReport ? !embeds && settings().sys3Flags.has(Sys3::ResultsToReport) : !isStepping();
        if (embeds)
            withSurroundingsAsPreset([this] { copyElementXml(ButtonKind::Operator, {}, elemTitle(row_)); });
        if (runs && runScript(python, {.output = output_}) != RunStatus::Ok)
            return false;
        if (row_ && !isStepping() && settings().sys3Flags.has(Sys3::CopyToMimic))
            withSurroundingsAsPreset([this] { copyElementsToRule(row_, {}, output_); });
        return !runs || handleResult();
    }

    /// A copy of the element carries its controls, but needs the marked columns and the group's parameters as text.
    void withSurroundingsAsPreset(const std::function<void()>& copy) const
    {
        const std::string preset = getElemPreset(row_);
        shell().panelState().selection.element = row_;
        setElemPreset(row_, escapeText(surroundings_));
        copy();
        setElemPreset(row_, preset);
    }

    bool handleResult() const
    {
        if (flags_.has(ExecFlag::ReloadSheet))
            return shell().operations().execVqzt(fmt::format("gen(load,{},{})", text_, curSheetName()), run_);
        if (resultName_.empty())
            return fieldResult_.empty() || flags_.has({ExecFlag::ListResult, ExecFlag::KeepResult}) ||
                   printResult(fieldResult_);
        if (flags_.has(ExecFlag::ListResult))
            return runScript(fmt::format("tr.gen.load({})\n", resultName_), {.output = output_}) == RunStatus::Ok;
        if (flags_.has(ExecFlag::KeepResult)) {
            resultNumber_ = noResultNumber;
            return true;
        }
        return printResult(resultName_);
    }

    /// Prints the stored value once: not after a plot, nor where the program showed it itself.
    bool printResult(const std::string& result) const
    {
        const Element& element = elem(row_);
        const bool plots =
            row_ && element.behaviourFlags.has(Behaviour::PlotButton) && element.flags.has(ElemFlag::Plot);
        return plots || !leavesResultToPrint(program_, result) ||
               runScript(fmt::format("print ({})\n", result), {.output = output_}) == RunStatus::Ok;
    }

    static void advanceMimic()
    {
        if (shell().panelState().chain.next) {
            stepChain();
        } else if (shell().panelState().chain.mark) {
            shell().panelState().chain.mark = 0;
            shell().redraw(Pane::Diagram);
        }
    }

    Flags<ExecFlag> flags_;
    std::string text_;
    int row_; ///< 0 for a text that belongs to no element
    RunOutput output_;
    bool echoes_; ///< prints the prologue and the Python before they run
    std::string* xFrame_;
    int& resultNumber_;
    RunTarget& run_; ///< that of the operations being run, which the program's own run stands for while it lasts
    std::string surroundings_;
    std::string resultName_;
    std::string fieldResult_; ///< the name that a result field gives a value the program stores itself
    std::string program_;     ///< the Python that ran
    bool implicitResult_ = false;
};

} // namespace

bool execElement(Flags<ExecFlag> flags, std::string_view text, const ProgramOptions& options, int& resultNumber,
                 RunTarget& run)
{
    // A settings word may also ask that the next run echo its program.
    const bool echoes = options.echo || settings().sys2Flags.has(Sys2::EchoProgram);
    return ProgramRun(flags, text, options, echoes, resultNumber, run).run();
}

void execInsertLines(std::string& parameters)
{
    const int selected = shell().panelState().selection.element;
    parameters = replaceAll(ownParameters(selected), "\r\n", "\n");
    const std::string program = plainText(getElemCode(selected));
    for (std::string_view line : splitLines(program))
        if (const std::size_t call = line.find(insetCall); call != std::string_view::npos)
            runOperation(line.substr(call));
}

} // namespace tavrik
