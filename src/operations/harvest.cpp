/*
 * Writes the controls in a run of panel rows as lines of program text. harvestParameters walks the
 * rows, lineOfControl chooses a function by the kind of control, and an empty string means that
 * the row adds no line. The start of a control's code decides the form: "$s" gives a tr.inset
 * operation, ".$" a property line, another "$" a register definition, and other names mostly a
 * keyword argument. Harvesting also has effects: settings are applied and time fields get their
 * due time.
 */
#include "operations/harvest.h"

#include "elements/char_class.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "operations/registers.h"
#include "operations/written_time.h"
#include "panels/subtypes.h"
#include "platform/text.h"
#include "pylink/python_literal.h"
#include "shell/shell.h"

namespace tavrik {

namespace {

// How a control's cp text begins.
constexpr std::string_view operationMark = "$s";
constexpr std::string_view propertyMark = ".$";
/// Code lines and option groups spell the operation mark with five characters, such as "$set ".
constexpr std::size_t longOperationMark = 5;

constexpr int wordSetting = 1;
constexpr int symbolSetting = 2;

std::string codeOf(int row)
{
    // Line ends and tabs go but a blank at the end stays, which choiceLine relies on to see
    // whether it must add one.
    return std::string(trimRight(plainText(getElemCode(row)), "\r\n\t"));
}

std::string_view after(std::string_view text, std::size_t count)
{
    // The count is limited because substr throws when it starts past the end; a bare "$s" with a
    // count of 5 gives an empty text.
    return trimLeft(text.substr(std::min(count, text.size())));
}

// Word and value are put in as they are, so a caller that wants quotes in the line must bring them
// along.
std::string insetLine(std::string_view word, std::string_view value, int number = 0)
{
    return fmt::sprintf("tr.inset(%s,%s,%d)", word, value, number);
}

/// A name that is no register definition of its own is a keyword argument.
std::string definitionOf(std::string_view name)
{
    return (name.starts_with('$') ? "" : "$q ") + std::string(name);
}

std::string codeLine(int row)
{
    const std::string code = plainText(getElemCode(row));
    if (!code.starts_with(operationMark))
        return code;
    const std::string_view setting = after(code, longOperationMark);
    // For "$set title=A" with B on the next line, the name is "title" and the result is
    // tr.inset(title,"A;B",0). The name also ends at a line end or tab, so an "=" further on does
    // not count and the value is then empty.
    const std::string_view name = setting.substr(0, setting.find_first_of("=\r\n\t"));
    const bool hasValue = setting.substr(name.size()).starts_with('=');
    return insetLine(name, '"' + replaceAll(hasValue ? setting.substr(name.size() + 1) : "", "\n", ";") + '"');
}

// Acts at once instead of giving a line. The title of a word setting is the word to run and its
// code is the value, with line ends turned into semicolons.
void applySetting(int row)
{
    if (elem(row).subtype == wordSetting)
        shell().operations().execInset(elemTitle(row), replaceAll(plainText(getElemCode(row)), "\n", ";"));
    else if (elem(row).subtype == symbolSetting)
        printOutf("!bsn: %x\n", elem(row).undo);
}

// The parent is the nearest row above with a lower level. If there is none in the panel, the
// search stops at firstPanelRow - 1. Rows before the panel's first one take their parent from
// groupParent instead.
int parentRow(int row)
{
    int parent = row - 1;
    while (parent >= firstPanelRow && elem(parent).level >= elem(row).level)
        --parent;
    return row < firstPanelRow ? elem(row).groupParent : parent;
}

// Joins the name of the group with the code of the chosen box: "$q kind=" and "'bar'" give "$q
// kind='bar'", "$a" and "df" give "$a df", "kind" and "'bar'" give "kind='bar'". A group without a
// name leaves the box's code alone.
std::string chosenOption(int group, int box)
{
    const std::string name = codeOf(group);
    const std::string value = codeOf(box);
    if (name.starts_with(operationMark))
        return insetLine(after(name, longOperationMark), value);
    // A blank after "$q name=" would part the keyword from its value.
    if (name.starts_with('$'))
        return value.empty() ? "" : name + (name.ends_with('=') ? "" : " ") + value;
    return name.empty() ? value : name + "=" + value;
}

std::string boxLine(int row)
{
    const bool checked = elem(row).is(ElemType::CheckedBox);
    // A box in an option group is one of several choices, so it gives a line only when checked,
    // and never a False.
    if (const int parent = parentRow(row); elem(parent).is(ElemType::OptionGroup))
        return checked ? chosenOption(parent, row) : "";
    const std::string name = codeOf(row);
    const std::string state = checked ? "True" : "False";
    // "grid=" gives "$q grid=True" or "$q grid=False", so an unchecked box of this form still
    // gives a line.
    if (name.ends_with('='))
        return definitionOf(name) + state;
    if (name.starts_with(operationMark)) {
        const std::string_view flag = after(name, operationMark.size());
        // A bare "$s" uses the box's title as the word with the state as its value. "$s grid"
        // instead gives tr.inset(setflag,grid,1) when checked and 0 in place of the 1 when not.
        // The mark is two characters long here, not five as in an option group.
        return flag.empty() ? insetLine(elemTitle(row), state, checked) : insetLine("setflag", flag, checked);
    }
    if (name.starts_with(propertyMark))
        return name + " " + state;
    return checked ? name : "";
}

/// The inside of "[a]": a single value in square brackets is Python as it stands.
std::optional<std::string> bracketedValue(std::string_view value)
{
    // A comma means a list of columns, which is left to the caller. A text that passes the first
    // two tests has at least two characters, so the length below cannot go under zero.
    if (!value.starts_with('[') || !value.ends_with(']') || contains(value, ","))
        return std::nullopt;
    return std::string(value.substr(1, value.size() - 2));
}

/// "df.a" and "df['a']" both become "@df,a".
std::string selectionItem(std::string_view item)
{
    const std::size_t cut = item.find_first_of(".[");
    if (cut == std::string_view::npos)
        return std::string(item.substr(0, item.find('$')));
    std::string_view column = item.substr(cut + 1);
    // For "df['a']" the cut is at 2, the text after it ends at the last "]", and trimming the
    // quotes leaves a.
    if (item[cut] == '[')
        column = trim(column.substr(0, column.rfind(']')), " '\"");
    return "@" + std::string(trim(item.substr(0, cut))) + "," + columnItem(column);
}

std::string selectionLine(std::string_view definition, std::string_view value)
{
    if (const auto python = bracketedValue(value))
        return *python;
    std::vector<std::string> items;
    for (std::string_view line : splitLines(value))
        for (std::string_view item : splitItems(line, ItemSeparators::CommasAndBlanks))
            items.push_back(selectionItem(item));
    // Items from all lines end up in one definition: "df.a df.b" gives "$x @df,a,@df,b".
    return std::string(definition) + join(items, ",");
}

/// "New York" needs quotes; "a + b" and "'x y'" do not.
bool needsQuotes(std::string_view value)
{
    enum { Plain, SawBlank, SawOperator } state = Plain;
    // A quote sets the state back to Plain, so the closing one in "'x y'" cancels the blank
    // inside. An operator overrides a blank seen before it and holds until the next quote, so "a +
    // b" counts as an expression.
    for (char c : value) {
        if (c == '\'' || c == '"')
            state = Plain;
        else if (hasClass(c, CharClass::Operator))
            state = SawOperator;
        else if (c == ' ' && state == Plain)
            state = SawBlank;
    }
    return state == SawBlank;
}

std::string choiceLine(int row, std::string_view name, const std::string& preset)
{
    // A bracketed part of the name is left out: "kind[a,b]" becomes "kind".
    name = name.substr(0, name.find('['));
    // The element's title is the choice made; the preset stands in while there is none.
    const std::string chosen = elemTitle(row).empty() ? preset : elemTitle(row);
    const std::string value = needsQuotes(chosen) ? pythonLiteral(chosen) : chosen;
    if (name.starts_with(operationMark))
        return insetLine(after(name, operationMark.size()), value);
    // "$a" gets a blank before its value, while "$q kind=" ends in a sign and gets none. The first
    // test also keeps back() from being called on an empty name.
    const bool needsBlank = name.starts_with('$') && hasClass(name.back(), CharClass::Name);
    return definitionOf(name) + (needsBlank ? " " : "") + value;
}

std::string timeLine(int row, std::string_view name, std::string_view value)
{
    const WrittenTime time = readWrittenTime(value);
    // The due time is worked out anew from the present local time at each harvest and kept in the
    // element; the line itself holds the date text, not what was typed.
    elem(row).timerDue = time.due(localTimeNow());
    return (name.empty() ? "" : definitionOf(name) + " ") + time.dateText();
}

bool startsWithNumber(std::string_view value)
{
    // One leading point is passed over, so ".5" counts as a number.
    return !leadingRun(value.substr(value.starts_with('.') ? 1 : 0), CharClass::Digit).empty();
}

std::string valueLine(const std::string& name, const std::string& value)
{
    if (name.empty())
        return value;
    if (name.starts_with(operationMark))
        return insetLine(after(name, operationMark.size()), value);
    // A bare register such as "$a" is followed by its value; a keyword needs its "=".
    const bool isRegister = name.starts_with('$') && !contains(trimRight(name), " ");
    if (isRegister && !name.ends_with('='))
        return std::string(trimRight(name)) + " " + value;
    // "bins" and "20" give "$q bins=20", and "color=" and "red" give "$q color=red" without a
    // second sign.
    const bool isLiteral = startsWithNumber(value) || value == "True" || value == "False";
    return definitionOf(name) + (isLiteral && !name.ends_with('=') ? "=" : "") + value;
}

std::string fieldLine(int row)
{
    const Element& above = elem(row - 1);
    // A field set deeper than an unchecked box right above it belongs to that box and is left out.
    // Only the row directly above is looked at.
    if (above.is(ElemType::UncheckedBox) && above.level < elem(row).level)
        return {};
    const std::string name = codeOf(row);
    const std::string value = plainText(getElemPreset(row));
    // Comes before the test for an empty value, so a property line is written even when its value
    // is empty.
    if (name.starts_with(propertyMark))
        return name + " " + value;
    // A field that the user has emptied may still hold the line end that confirmed it.
    if (trim(value).empty() || value == "None")
        return {};
    switch (elem(row).subtype) {
    case fieldSubtype::path:
        return "$p " + value;
    case fieldSubtype::tSelection:
        if (const auto python = bracketedValue(value))
            return name.empty() || name.starts_with('.') ? *python : name + "=" + *python;
        return "$t " + value;
    case fieldSubtype::choice:
        return choiceLine(row, name, value);
    case fieldSubtype::xSelection:
        return selectionLine("$x ", value);
    case fieldSubtype::ySelection:
        return selectionLine("$y ", value);
    case fieldSubtype::zSelection:
        return selectionLine("$z ", value);
    case fieldSubtype::time:
        return timeLine(row, name, value);
    case fieldSubtype::number:
        // The value is not empty here, as blank ones have returned above, so front() is valid.
        // Text such as "abc" that is no number gives no line.
        return hasClass(value.front(), CharClass::Digit) || parseDouble(value) ? valueLine(name, value) : "";
    default:
        return valueLine(name, value);
    }
}

std::string lineOfControl(int row)
{
    switch (elem(row).kind()) {
    case ElemType::CodeLine:
        return codeLine(row);
    case ElemType::TextField:
        return fieldLine(row);
    case ElemType::CheckedBox:
    case ElemType::UncheckedBox:
        return boxLine(row);
    case ElemType::ResultField:
        return "$r " + elemTitle(row);
    case ElemType::Setting:
        // Runs in the order of the rows, so a setting takes effect before the controls below it
        // are read.
        applySetting(row);
        return {};
    default:
        return {};
    }
}

} // namespace

std::string harvestParameters(int first, int end, HarvestExtent extent)
{
    std::string lines;
    for (int row = first; row < end; ++row) {
        // The first row is always read, even if it is an Operator itself. After it, a subtree ends
        // at a row no deeper than the first: with the first at level 2, rows at level 3 and deeper
        // are taken and the next at 2 or less ends the walk.
        const bool leavesSubtree = extent == HarvestExtent::Subtree && elem(row).level <= elem(first).level;
        if (row > first && (leavesSubtree || elem(row).is(ElemType::Operator)))
            break;
        if (const std::string line = lineOfControl(row); !line.empty())
            lines += line + "\n";
    }
    return lines;
}

} // namespace tavrik
