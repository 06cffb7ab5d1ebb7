#include "panels/help_lines.h"

#include "elements/char_class.h"
#include "elements/messages.h"
#include "elements/slot_table.h"
#include "platform/text.h"

#include <algorithm>

namespace tavrik {
namespace {

// The flags may join a kind code with marks such as hlf::oneD. The kind codes are numbers, not
// single bits, so compare them after masking with hlf::argKind.
struct KindRow {
    std::string_view keyword;
    Word flags;
};

// Searched in order; the first keyword that occurs in the type wins, so the longer forms come first.
constexpr KindRow argKindTable[] = {
    {"array_like", argKind::array},
    {"array-like", argKind::array},
    {"ndarray_like", argKind::array},
    {"1d array", hlf::oneD | argKind::array},
    {"array", argKind::array},
    {"ndarray", argKind::array},
    {"2-tuple", argKind::tuple},
    {"1-d", hlf::oneD},
    {"1d", hlf::oneD},
    {"2-d", hlf::twoD},
    {"2d", hlf::twoD},
    {"int", argKind::scalar},
    {"float", argKind::real},
    {"tuple", argKind::tuple},
    {"iterable", argKind::tuple}, // pages only
    {"scalar", argKind::scalar},
    {"list", argKind::list},
    {"bool", argKind::boolean},
    {"dict", argKind::dict},
    {"true", hlf::truth},
    {"false", hlf::truth},
    {"endog", argKind::array},
    {"exog", argKind::array},
    {"axis", argKind::scalar},
    {"size", argKind::scalar},
    {"date", hlf::date},
    {"datetime", hlf::date},
    {"str", hlf::textual},
    {"string", hlf::textual},
    {"dataframe", argKind::frame},
    {"function", hlf::textual},
    {"Series", argKind::series},
    {"column", argKind::series},
    {"number", argKind::scalar},
    {"object", argKind::object},
    {"sequence", hlf::sequence},
    {"offset", argKind::scalar},
    {"or", hlf::alternatives},
    {"location parameter", argKind::real},
    {"scale parameter", argKind::real},
};

bool containsNoCase(std::string_view text, std::string_view part)
{
    return contains(toLower(text), toLower(part));
}

/// A section heading stands alone on its line; prose that begins with the same word is prose.
bool isReturnsHeading(std::string_view line)
{
    // Leading blanks must be gone already. "Returns:" passes and "Returns the fit" does not.
    const std::string_view heading = trimRight(line, " \t:");
    return equalsNoCase(heading, "Returns");
}

// Expects a line that starts with "$". From "$x : array_like, optional" come the name "x", the
// type "array_like, optional" and the flags param and optional. A line without a colon still
// becomes a parameter, but it has no type and is not counted.
void markParameter(HelpTable& table, std::vector<HelpLine>& out, HelpLine line)
{
    std::string_view text = std::string_view(line.text).substr(1);
    if (table.verbose)
        printOutf("?%s\n", line.text);
    line.flags = hlf::param | (containsNoCase(text, "optional") ? hlf::optional : 0);
    // Once a "Returns" heading has set returnCount to 0, the entries are counted as results.
    if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
        (table.returnCount < 0 ? table.paramCount : table.returnCount) += 1;
        line.type = std::string(trimLeft(text.substr(colon + 1), " \t"));
        text = text.substr(0, colon);
    }
    // This must be a copy, as text is a view into line.text, which is overwritten next.
    const std::string name(trim(text, " \t"));
    const size_t comma = name.find(',');
    line.text = name.substr(0, comma);
    line.text = std::string(trim(line.text, " \t"));
    out.push_back(line);
    if (comma != std::string::npos) { // "x1, x2 : array_like" documents two parameters, counted once
        // Only the first comma splits, so "a, b, c" gives "a" and "b, c". Both entries share the
        // type and the flags.
        line.text = std::string(trim(std::string_view(name).substr(comma + 1), " \t"));
        out.push_back(std::move(line));
    }
}

/// A method link names the method's page relative to the page of its class.
void markLink(HelpTable& table, HelpLine& line, bool& firstLink)
{
    constexpr std::string_view href = "href=\"";
    const size_t at = line.text.find(href);
    if (at == std::string::npos)
        return;
    line.flags = hlf::link;
    // The group's word goes in once, ahead of the addresses that belong to it. A filled row is
    // also what makes writePageHead treat the page as that of a class.
    if (firstLink)
        slotRow(methodPageSlot).appendText("$" + std::to_string(table.group.word()));
    firstLink = false;
    const size_t start = at + href.size();
    // Without a closing quote the count is larger than the rest of the line, and substr stops at
    // the line's end.
    line.text = line.text.substr(start, line.text.find('"', start) - start);
    std::string address = table.name;
    // In "api/m.C.html#m.C" the fragment "m.C" first occurs at position 4, so "api/" is kept and
    // the link's own address follows it.
    if (const size_t hash = address.find('#'); hash != std::string::npos)
        address = address.substr(0, address.find(address.substr(hash + 1))) + line.text;
    slotRow(methodPageSlot).appendText(address);
}

/// A choice list from the words quoted in a description: "name=['linear','nearest',]".
std::string quotedChoices(std::string_view name, std::string_view prose)
{
    constexpr size_t maxWord = 256;
    std::string list = std::string(name) + "=[";
    std::string word;
    // 0 outside a quoted word, otherwise the mark that opened it. A word ends only at the same
    // mark, so the other kind may stand inside.
    char quote = 0;
    for (const char c : prose) {
        if (quote == 0) {
            if (c == '"' || c == '\'') {
                quote = c;
                word.assign(1, c);
            }
        } else if (c == quote) {
            word += c;
            // The word is compared with its quotes and comma, so 'lin' is still added when
            // 'linear' is listed, while a repeated 'linear' is not.
            if (!contains(list, word + ","))
                list += word + ",";
            quote = 0;
        } else if ((hasClass(c, CharClass::Name) || c == '"' || c == '\'') && word.size() < maxWord) {
            word += c;
        }
    }
    return list + "]";
}

/// A choice list from the type itself: "{'a', 'b'}" or "int or None".
std::string typeChoices(std::string_view name, std::string_view type)
{
    std::string list = std::string(name) + "=[";
    // In "int or None", "int" is copied, " or" becomes a comma and " None" is copied, which gives
    // "name=[int, None]". For a braced list the caller passes the text after "{", and whatever
    // follows "}" is left out.
    for (size_t i = 0; i < type.size() && type[i] != '}';) {
        if (type.substr(i).starts_with(" or")) {
            list += ',';
            i += 3;
        } else if (type.substr(i).starts_with("default")) {
            i += 7;
        } else {
            if (type[i] != '(' && type[i] != ')')
                list += type[i];
            ++i;
        }
    }
    return list + "]";
}

/// Classifies a parameter's type; gives the flags to remember when the description may hold its choices.
Word classifyType(HelpLine& line, HelpSource source)
{
    const std::string_view type = line.type;
    line.flags |= typeKind(type, source);
    if (type.find_first_of("'\"") != std::string_view::npos)
        line.flags |= hlf::quoted;
    // Braces are tested before " or", so a braced list is cut at its closing brace even when " or"
    // occurs in the type as well.
    if (const size_t brace = type.find('{'); brace != std::string_view::npos) {
        line.flags |= hlf::choices;
        line.choices = typeChoices(line.text, type.substr(brace + 1));
    } else if (contains(type, " or")) {
        line.flags |= hlf::alternatives;
        line.choices = typeChoices(line.text, type);
    } else {
        if (contains(type, "("))
            line.flags |= argKind::tuple;
        else if (contains(type, "arg1,"))
            line.flags |= hlf::argList;
        // A type such as "str" has no kind code, so its flags go back to readProseAndTypes, which
        // then looks for quoted choices in the description.
        if ((line.flags & hlf::argKind) == 0 && type.size() > 2)
            return line.flags;
    }
    return 0;
}

void appendProse(std::string& prose, std::string_view line)
{
    // The limit is tested before a line is added, so a line that begins below it goes in whole and
    // the text may end up longer.
    constexpr size_t maxProse = 4096;
    if (prose.size() >= maxProse)
        return;
    if (line.starts_with('*'))
        prose += '\n';
    else if (!prose.empty())
        prose += ' ';
    prose += line;
}

Word proseMarks(std::string_view line)
{
    return contains(line, " 1d") || contains(line, "1-d") ? hlf::oneD : 0;
}

} // namespace

Word typeKind(std::string_view type, HelpSource source)
{
    // The table's order decides, not the order in the text: "int or tuple" is a scalar because
    // "int" has the earlier row. "iterable of str" is a tuple on a page, but textual in help()
    // text, where the "iterable" row is passed over. 0 means that no keyword occurs.
    for (const KindRow& row : argKindTable)
        if ((source == HelpSource::Page || row.keyword != "iterable") && contains(type, row.keyword))
            return row.flags;
    return 0;
}

bool cutHelpLines(HelpTable& table, std::string_view text)
{
    bool keepNext = false;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line(text.substr(start, end - start));
        // This takes the line break together with empty lines and tabs after it. The signature is
        // therefore the next line cut after "Help on ...:", even with an empty line between them.
        for (start = end; start < text.size() && static_cast<unsigned char>(text[start]) < ' '; ++start) {
        }
        if (table.source == HelpSource::Text) {
            // The signature follows "Help on ...:", and an annotated one holds colons of its own.
            const bool isSignature = keepNext;
            keepNext = line.starts_with("Help on ");
            const auto colons = std::count(line.begin(), line.end(), ':');
            if (!isSignature && colons > 0) {
                if (colons > 1 || !line.starts_with(' '))
                    continue;
                line[0] = '$'; // "    name : type" marks a parameter
            }
        }
        // One is added before the comparison, so the table is full at 247 lines. On failure the
        // lines cut so far stay in it.
        if (static_cast<int>(table.lines.size()) + 1 >= maxHelpLines) {
            printOutf("!Overflow: clen: %d  url: %s\n", static_cast<int>(text.size()), table.name);
            return false;
        }
        table.lines.push_back({std::move(line)});
    }
    return true;
}

void classifyHelpLines(HelpTable& table)
{
    // A second list is needed because one parameter line can turn into two.
    std::vector<HelpLine> out;
    int methods = -1; // -1 outside a Methods section, then the count of its links
    bool firstLink = true;
    const bool isPage = table.source == HelpSource::Page;
    for (HelpLine& line : table.lines) {
        line.text = std::string(trimLeft(line.text, " \t"));
        const std::string_view text = line.text;
        if (isReturnsHeading(text)) {
            line.flags = hlf::returns;
            // Leaving -1 is what makes markParameter count into returnCount from here on.
            table.returnCount = 0;
        } else if (startsWithNoCase(text, "Parameters") || startsWithNoCase(text, "-----")) {
        } else if (startsWithNoCase(text, "Methods")) {
            // From here lines are searched for links and no longer read as parameters. In help()
            // text an "Attributes" line ends this; on a page it lasts to the end of the table.
            methods = 0;
        } else if (!isPage && startsWithNoCase(text, "Attributes")) {
            methods = -1;
        } else if (startsWithNoCase(text, "parameters fixed") || startsWithNoCase(text, "Other parameters") ||
                   (isPage && startsWithNoCase(text, "References"))) {
            line.flags = hlf::fixed;
        } else if (isPage && startsWithNoCase(text, "class ")) {
            line.flags = hlf::isClass;
            table.returnCount = 0;
        } else if (methods < 0) {
            if (text.starts_with('$')) {
                markParameter(table, out, std::move(line));
                continue;
            }
            // This line and all after it are dropped, as they never reach the new list.
            if (contains(text, "Copyright"))
                break;
        } else {
            markLink(table, line, firstLink);
            methods += line.flags == hlf::link ? 1 : 0;
        }
        out.push_back(std::move(line));
    }
    table.lines = std::move(out);
}

void readProseAndTypes(HelpTable& table)
{
    std::vector<HelpLine>& lines = table.lines;
    // The parameter whose description is being gathered; remembered holds the flags that
    // classifyType gave for it.
    size_t current = 2;
    std::string prose;
    Word remembered = 0;
    // The index runs one past the last line, so that the last parameter receives its description
    // too.
    for (size_t i = 2; i <= lines.size(); ++i) {
        if (i < lines.size() && (lines[i].flags & hlf::param) == 0) {
            if (table.source == HelpSource::Page) {
                lines[i].flags |= proseMarks(lines[i].text);
                // Only the line right below a parameter passes its marks up. "A 1-d series" under
                // "x : array_like" marks x as one-dimensional, which changes the placeholder x
                // gets.
                if ((lines[i - 1].flags & hlf::param) != 0)
                    lines[i - 1].flags |= lines[i].flags;
            }
            if ((lines[i].flags & hlf::link) == 0)
                appendProse(prose, lines[i].text);
            continue;
        }
        if (current < lines.size()) {
            if (!prose.empty())
                lines[current].prose = prose;
            // This has to wait until the description is complete, as the quoted words may stand in
            // any of its lines.
            if ((remembered & hlf::textual) != 0)
                lines[current].choices = quotedChoices(lines[current].text, prose);
        }
        if (i == lines.size())
            break;
        prose.clear();
        current = i;
        remembered = classifyType(lines[i], table.source);
    }
}

void readSignatureDefaults(HelpTable& table)
{
    constexpr size_t maxDefault = 31;
    if (table.lines.empty())
        return;
    const std::string_view signature = table.lines[0].text;
    size_t at = signature.find('(');
    if (at == std::string_view::npos)
        return;
    std::vector<std::string_view> arguments;
    int depth = 0;
    size_t start = ++at;
    for (; at < signature.size(); ++at) {
        const char c = signature[at];
        if (depth == 0 && (c == ',' || c == ')')) {
            arguments.push_back(signature.substr(start, at - start));
            if (c == ')')
                break;
            start = at + 1;
        } else if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            --depth;
        }
    }
    for (const std::string_view argument : arguments) {
        const size_t equals = argument.find('=');
        if (equals == std::string_view::npos)
            continue;
        // "axis=None", or annotated: "axis: 'Axis' = 0"
        const std::string_view name = trim(argument.substr(0, std::min(argument.find(':'), equals)), " \t");
        const std::string_view value = trim(argument.substr(equals + 1), " \t");
        for (size_t i = 2; i < table.lines.size(); ++i) {
            HelpLine& line = table.lines[i];
            // The name must match exactly, and the first line that has it takes the default. A
            // result of the same name further down gets none.
            if ((line.flags & hlf::param) != 0 && line.text == name) {
                line.defaultValue = std::string(value.substr(0, maxDefault));
                break;
            }
        }
    }
}

std::string describeParameter(const HelpTable& table, size_t line, char separator, bool withType)
{
    std::string text = withType && !table.lines[line].type.empty() ? "(" + table.lines[line].type + ") " : "";
    bool first = true;
    // The walk ends at the next parameter or section mark. For "x1, x2 : array_like" the entry of
    // x2 follows x1 directly, so x1 gets its type but no prose.
    for (size_t i = line + 1; i < table.lines.size(); ++i) {
        if ((table.lines[i].flags & (hlf::param | hlf::returns | hlf::fixed)) != 0)
            break;
        if (!first)
            text += separator;
        text += table.lines[i].text;
        first = false;
    }
    return text;
}

} // namespace tavrik
