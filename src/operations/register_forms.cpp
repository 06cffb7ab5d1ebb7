/*
 * Turns the items of a register into the Python text that replaces a placeholder, with one form
 * each for lists, paths, keyword arguments, result targets and columns. The modifiers choose
 * between names, attributes, subscripts and quoted text. Since the output is scanned again for
 * placeholders, text that comes from data is written as literals without a bare dollar sign. An
 * item that starts with "@" names a frame.
 */
#include "operations/register_forms.h"

#include "elements/char_class.h"
#include "operations/quote_tracker.h"
#include "platform/text.h"
#include "pylink/python_literal.h"

namespace tavrik {

namespace {

/// A literal that the next pass over the program leaves alone.
std::string opaqueLiteral(std::string_view text)
{
    // Python reads the escape back as a dollar, so a column called "cost$x" keeps its name while
    // the expander finds no placeholder in it.
    return replaceAll(pythonLiteral(text), "$", "\\x24");
}

std::string doubleQuoted(std::string_view text)
{
    // Backslashes are doubled first; the other way round, those added before the quotes would be
    // doubled as well.
    return '"' + replaceAll(replaceAll(text, "\\", "\\\\"), "\"", "\\\"") + '"';
}

std::string quotedUnlessQuoted(std::string_view text)
{
    // The first character alone decides: text that opens with a quote is taken as finished Python.
    return text.starts_with('\'') || text.starts_with('"') ? std::string(text) : opaqueLiteral(text);
}

std::string_view leadingName(std::string_view text)
{
    // Bytes with the high bit set belong to UTF-8 characters outside ASCII, which names may
    // contain.
    const auto isPart = [](char c) { return hasClass(c, CharClass::Name) || (c & 0x80) != 0; };
    return {text.begin(), std::ranges::find_if_not(text, isPart)};
}

std::string keywordItem(std::string_view item)
{
    std::string python;
    // Copies the item up to the first "@" outside a string. "data=@df;a" then becomes
    // "data=df[...]" with "a" as a literal inside the brackets, and "data=@df" becomes "data=df".
    for (QuoteTracker quotes; !item.empty() && (item.front() != '@' || quotes.inString());)
        python += quotes.take(item);
    if (item.empty())
        return python;
    const auto names = split(item.substr(1), ';');
    std::vector<std::string> columns;
    std::transform(names.begin() + 1, names.end(), std::back_inserter(columns), opaqueLiteral);
    return python.append(names.front()) + (columns.empty() ? "" : "[" + join(columns, ",") + "]");
}

/// A result item may repeat "$r" and carry a number before its name.
std::string_view resultName(std::string_view item)
{
    // "$r 2 total" gives "total". An item of nothing but digits and blanks gives an empty name.
    return trimLeft(item.substr(startsWithNoCase(item, "$r") ? 2 : 0), "0123456789 ");
}

/// Outside a string, a name from a data file must not be able to become code.
std::string bareName(const std::string& column, Flags<Modifier> modifiers)
{
    if (!modifiers.has(Modifier::InsideString))
        return std::string(leadingName(column));
    const std::string literal = opaqueLiteral(column);
    // Cuts off the two quotes but keeps the escapes, as the program supplies the quotes around it.
    return literal.substr(1, literal.size() - 2);
}

std::string columnExpression(const std::string& frame, const std::string& column, Flags<Modifier> modifiers)
{
    std::string python;
    // With Quote, the name can stay raw because doubleQuoted() escapes it below.
    if (modifiers.has(Modifier::Name))
        python = modifiers.has(Modifier::Quote) ? column : bareName(column, modifiers);
    else if (modifiers.has(Modifier::Attribute) && isPythonIdentifier(column))
        python = frame + "." + column;
    else
        python = frame + "[" + opaqueLiteral(column) + "]";
    python += modifiers.has(Modifier::Count) ? ".shape[0]" : modifiers.has(Modifier::List) ? ".tolist()" : "";
    // Quoting comes last, so that the suffix is inside the quotes too.
    return modifiers.has(Modifier::Quote) ? doubleQuoted(python) : python;
}

} // namespace

std::string listForm(const Items& items, Flags<Modifier> modifiers)
{
    std::vector<std::string> written;
    for (std::string_view item : items)
        written.push_back(modifiers.has(Modifier::Quote) ? quotedUnlessQuoted(item) : std::string(item));
    return join(written, modifiers.has(Modifier::Semicolons) ? ";" : ",");
}

std::string pathForm(std::string_view text, Flags<Modifier> modifiers, const std::string& sheetFrame)
{
    text = trim(text);
    // "@df, out.csv" has the frame "df" and the path "out.csv". Without a name after "@", the
    // whole text is the path.
    const std::string_view frame = text.starts_with('@') ? leadingName(text.substr(1)) : "";
    if (modifiers.has(Modifier::FrameOnly))
        return frame.empty() ? sheetFrame : std::string(frame);
    return quotedUnlessQuoted(frame.empty() ? text : trimLeft(text.substr(1 + frame.size()), ", \t"));
}

std::string keywordForm(const Items& items)
{
    std::vector<std::string> written;
    std::ranges::transform(items, std::back_inserter(written), keywordItem);
    return join(written, ",");
}

std::string resultForm(const Items& items)
{
    constexpr std::string_view tupleMark = "3";
    // The items must not be empty. A first item "3" announces a tuple: "3,a,b" gives "(a,b)". If a
    // name is missing the result is empty, and the caller then drops the equals sign.
    if (items.front() != tupleMark)
        return std::string(resultName(items.front()));
    Items names;
    std::transform(items.begin() + 1, items.end(), std::back_inserter(names), resultName);
    const bool isComplete = !names.empty() && std::ranges::none_of(names, &std::string_view::empty);
    return isComplete ? "(" + join(names, ",") + ")" : "";
}

std::optional<std::string> unusableResultName(std::string_view text)
{
    const Items items = splitItems(text, ItemSeparators::CommasAndBlanks);
    if (items.empty())
        return std::nullopt;
    // The name as typed, blanks included: only its first word would reach Python.
    const Items names = items.front() == "3" ? Items(items.begin() + 1, items.end()) : Items{resultName(trim(text))};
    // Returns the first name that Python would not accept; nothing means that the text is usable
    // or empty.
    for (const std::string_view name : names)
        if (!isPythonIdentifier(name))
            return std::string(name);
    return std::nullopt;
}

ColumnForm columnForm(const Items& items, Flags<Modifier> modifiers, const ProgramContext& context)
{
    const bool rowsSelected = !context.selectedRowsFrame.empty();
    const bool isGroup = modifiers.has(Modifier::Group);
    std::string frame = rowsSelected ? context.selectedRowsFrame : context.sheetFrame;
    std::vector<std::string> written;
    // The reference is needed: the address of the item tells whether it is the last one, and a
    // copy would never match.
    for (const std::string_view& item : items) {
        if (item.starts_with('@')) {
            // A frame applies to the columns after it, unless selected rows impose theirs.
            frame = rowsSelected ? frame : leadingName(item.substr(1));
            // A frame with no columns stands for itself: "@df" gives "df".
            if (modifiers.has(Modifier::FrameOnly) || (&item == &items.back() && written.empty()))
                return {frame, frame};
            if (&item == &items.back() && !isGroup)
                written.push_back(frame);
            continue;
        }
        const std::string column = columnNameOf(item);
        // The callback is called only for NumericOnly, so a context without one will do for other
        // placeholders.
        if (!modifiers.has(Modifier::NumericOnly) || context.isNumericColumn(frame, column))
            written.push_back(isGroup ? opaqueLiteral(column) : columnExpression(frame, column, modifiers));
        if (!isGroup && !modifiers.has(Modifier::Multiple))
            break;
    }
    if (!isGroup)
        return {join(written, ","), frame};
    // All columns of a group share one pair of brackets, and so one frame: the last that was
    // named.
    const std::string group = frame + "[" + join(written, ",") + "]";
    return {modifiers.has(Modifier::Quote) ? doubleQuoted(group) : group, frame};
}

} // namespace tavrik
