/*
 * Turns the documentation of a Python function, class or method into a group of diagram elements:
 * fields for its parameters and results, and a command on the group's head that makes the call.
 * The help() path and the HTML path both fill a HelpTable, create the group and write the fields
 * through a GroupWriter. The head comes last, because its command needs the placeholders gathered
 * while the fields were written. A group without a target is left pending for the mouse. HelpClass
 * carries the class name and instance id from a class page to the pages of its methods.
 */
#include "panels/help_panels.h"

#include "elements/attr_line.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "elements/slot_table.h"
#include "panels/help_lines.h"
#include "panels/node_line.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/settings.h"

#include <fmt/format.h>

namespace tavrik {
namespace {

constexpr size_t minHelpText = 20;
constexpr size_t maxChoiceList = 255;

namespace fieldType {
constexpr int number = 0x222;
constexpr int array = 0x322;
constexpr int choice = 0x522;
constexpr int x = 0x722;
constexpr int y = 0x822;
constexpr int tuple = 0xA22;
constexpr int z = 0xC22;
} // namespace fieldType

/// The head of a method group carries this flag.
constexpr Flags<ElemFlag> methodHeadFlags{ElemFlag::Folded};

ElemType typeCode(int code)
{
    return static_cast<ElemType>(code);
}

/// Appends each record after the one before; the first becomes the only child of the group.
class GroupWriter {
public:
    explicit GroupWriter(NodeId group) : parent_(group) {}

    // last_ is 0 before the first record and again after descend, and that alone decides whether a
    // record becomes a child of parent_ or a sibling of the record before.
    NodeId add(const AttrLine& record)
    {
        last_ = last_ ? insertNamed(record.str(), last_, RelCode::After)
                      : insertNamed(record.str(), parent_, RelCode::OnlyChild);
        return last_;
    }
    /// Records added from now on become the children of this one.
    void descend(NodeId node)
    {
        parent_ = node;
        // Without this reset the next record would be placed after the node instead of below it.
        last_ = 0;
    }
    NodeId last() const { return last_; }

private:
    NodeId parent_;
    NodeId last_ = 0;
};

/// Text from a page keeps the character references that stand for what is not ASCII; help() text is plain.
std::string stored(HelpSource source, std::string_view text)
{
    return source == HelpSource::Page ? escapeXml(text) : escapeText(text);
}

// The id is escaped here by stored() and therefore goes in with setRaw. Callers that add "cp" and
// "sy" to the record do the same.
AttrLine record(HelpSource source, int type, Word flags, Word image, std::string_view id)
{
    return AttrLine(RlValues{.type = typeCode(type),
                             .flags = Flags<ElemFlag>::fromRaw(flags),
                             .image = static_cast<int>(image)},
                    {})
        .setRaw("id", stored(source, id));
}

std::string upperFirst(std::string text)
{
    // Only the letters a to z are changed; a title that starts with anything else stays as it is.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

/// Which of $x, $y, $z a run of array parameters has taken.
struct Placeholders {
    bool x = false, y = false, z = false;
    std::string list;

    /// The field type of an array parameter, which takes a placeholder for each name it holds.
    int take(std::string_view names, Word flags, HelpSource source)
    {
        // Overwritten for each name, so an entry with several names, such as "b, c", gets the
        // field type of its last one.
        int type = fieldType::array;
        size_t i = 0;
        while (i < names.size()) {
            if (!hasClass(names[i], CharClass::Name)) {
                ++i;
                continue;
            }
            const std::string_view name = leadingRun(names.substr(i), CharClass::Name);
            i += name.size();
            char letter = 0;
            // "x" and "a" stand for $x and "y" for $y whether or not the letter is taken. Other
            // names get the first free letter: "endog" takes $x, "exog" then $y and a third name
            // $z. A fourth gets a plain array field and no placeholder.
            if (equalsNoCase(name, "x") || equalsNoCase(name, "a"))
                letter = 'x';
            else if (name == "y")
                letter = 'y';
            else
                letter = !x ? 'x' : !y ? 'y' : !z ? 'z' : 0;
            type = letter == 'x'   ? fieldType::x
                   : letter == 'y' ? fieldType::y
                   : letter == 'z' ? fieldType::z
                                   : fieldType::array;
            if (letter == 0)
                continue;
            (letter == 'x' ? x : letter == 'y' ? y : z) = true;
            // Each entry ends in a comma, so that the head can append "$q)" to the list:
            // "($x,$y,$q)".
            list += placeholder(letter, flags, source);
        }
        return type;
    }

    static std::string placeholder(char letter, Word flags, HelpSource source)
    {
        // Help() text gives just "$x,". On a page a one-dimensional array gives "$x.tolist(),", an
        // optional one "$xo,", and one that is both "$xol,".
        std::string text = {'$', letter};
        if (source == HelpSource::Page) {
            // An optional one may be missing, and "$xo.tolist()" would then leave ".tolist()" behind.
            if ((flags & hlf::optional) != 0)
                text += 'o';
            if ((flags & hlf::oneD) != 0)
                text += (flags & hlf::optional) != 0 ? "l" : ".tolist()";
        }
        return text + ",";
    }
};

/// Writes the field of one parameter; false when its kind gets none.
bool writeParameter(const HelpTable& table, size_t i, GroupWriter& writer, Placeholders& placeholders,
                    bool& otherKindSeen)
{
    const HelpLine& line = table.lines[i];
    const bool isPage = table.source == HelpSource::Page;
    const Word kind = line.flags & hlf::argKind;
    const Word flags = (line.flags & hlf::optional) != 0 ? static_cast<Word>(ElemFlag::Optional) : 0;
    // Fields from help() text carry the whole flag word of their line as the image; those from a
    // page carry 0.
    const Word image = isPage ? 0 : line.flags;
    const std::string description = describeParameter(table, i, '\n', true);
    const auto field = [&](int type, std::string_view id, std::string_view cp) {
        writer.add(record(table.source, type, flags, image, id)
                       .setRaw("cp", stored(table.source, cp))
                       .setRaw("sy", stored(table.source, description)));
    };
    const std::string keyword = line.text + "=";

    // A placeholder is passed by position. On a page, an array that follows a parameter of another
    // kind would land in that parameter's position, so it gets a keyword field such as "weights="
    // instead.
    if (kind == argKind::array && !(isPage && otherKindSeen)) {
        const int type = placeholders.take(line.text, line.flags, table.source);
        field(type, "", line.text);
        return true;
    }
    otherKindSeen = true;
    if (kind == argKind::array) {
        field(fieldType::array, line.defaultValue, keyword);
    } else if (kind == argKind::scalar || kind == argKind::real || (isPage && (line.flags & hlf::date) != 0)) {
        // The kind is tested before the alternatives, so "int or None" gets a number field, while
        // "str or None", which has no kind code, gets a choice list.
        field(fieldType::number, line.defaultValue, keyword);
    } else if (isPage && kind == argKind::tuple) {
        field(fieldType::tuple, line.defaultValue, keyword);
    } else if ((line.flags & (hlf::textual | hlf::choices | hlf::alternatives)) != 0) {
        const std::string choices = line.choices.substr(0, maxChoiceList);
        writer.add(record(table.source, fieldType::choice, flags, image, line.defaultValue)
                       .setRaw("cp", stored(table.source, choices))
                       .setRaw("sy", stored(table.source, line.prose)));
    } else if (kind == argKind::boolean) {
        // Only the exact default "True" checks the box; without a default it is unchecked.
        const ElemType box = line.defaultValue == "True" ? ElemType::CheckedBox : ElemType::UncheckedBox;
        writer.add(record(table.source, static_cast<int>(box), flags, image,
                          upperFirst(describeParameter(table, i, ' ', false)))
                       .setRaw("cp", stored(table.source, keyword)));
    } else if (isPage) {
        // On a page a kind such as dict gets no field. otherKindSeen is set by now, so the arrays
        // after it are still passed by keyword.
        return false;
    } else if (!line.defaultValue.empty()) {
        // With a default, the default is the visible text and the description goes to "sy".
        // Without one, the description itself is the text.
        field(static_cast<int>(ElemType::Comment), line.defaultValue, line.text);
    } else {
        writer.add(record(table.source, static_cast<int>(ElemType::Comment), flags, image, description)
                       .setRaw("cp", stored(table.source, line.text)));
    }
    return true;
}

/// Writes the parameter fields; gives the line at which the parameters end.
size_t writeParameters(const HelpTable& table, GroupWriter& writer, Placeholders& placeholders)
{
    size_t i = 2;
    bool otherKindSeen = false;
    for (; i < table.lines.size() && table.paramCount != 0; ++i) {
        if ((table.lines[i].flags & hlf::returns) != 0)
            break;
        if ((table.lines[i].flags & hlf::param) != 0)
            writeParameter(table, i, writer, placeholders, otherKindSeen);
    }
    return i;
}

void writeResults(const HelpTable& table, size_t i, GroupWriter& writer)
{
    const bool isPage = table.source == HelpSource::Page;
    const auto result = [&table](Word image, std::string_view id, std::string_view cp, std::string_view sy) {
        return AttrLine(RlValues{.type = ElemType::ResultField, .image = static_cast<int>(image)}, {})
            .setRaw("id", stored(table.source, id))
            .setRaw("cp", stored(table.source, cp))
            .setRaw("sy", stored(table.source, sy));
    };
    // Both -1, where no section of results was met, and 0, where none of its entries had a colon,
    // lead to one general result field.
    if (table.returnCount < 1) {
        writer.add(result(argKind::array, "", "", "variable"));
        return;
    }
    if (table.returnCount > 1 && i < table.lines.size()) {
        const HelpLine& heading = table.lines[i];
        // Several results become the children of one tuple field, named after the heading line.
        // descend makes the records of the loop below go under it.
        writer.descend(
            writer.add(result(isPage ? 0 : argKind::tuple, heading.defaultValue, heading.text + "=", "(tuple)")));
    }
    int written = 0;
    for (size_t j = i + 1; j < table.lines.size() && written < table.returnCount; ++j) {
        const HelpLine& line = table.lines[j];
        // Description lines are passed over here, as describeParameter collects them for the
        // result above them.
        if ((line.flags & hlf::param) == 0)
            continue;
        writer.add(result(isPage ? 0 : line.flags, line.defaultValue, line.text + "=",
                          describeParameter(table, j, ' ', true)));
        ++written;
    }
}

/// The group waits, unlinked, for the click that drops it into the diagram.
void makePending(Interaction& interaction, NodeId group)
{
    // This comes before the new group is entered, so that cancelling the earlier action cannot act
    // on the new one.
    interaction.cancelPending();
    interaction.drop.node = group;
    interaction.anchor = 0;
    interaction.state = UiState::MovePending;
}

NodeId newGroup(NodeId target, RelCode relation)
{
    // Without a target the group is a free text node, which the generators hand to makePending.
    return target ? insertNamed("", target, relation) : newTextNode("");
}

/// Runs the passes that both generators share.
bool readHelpTable(HelpTable& table, std::string_view text)
{
    // The order is fixed: types and defaults go to lines by the param flag and the bare name that
    // classifyHelpLines sets. False means too many lines; after true the table may still be empty.
    if (!cutHelpLines(table, text))
        return false;
    classifyHelpLines(table);
    readProseAndTypes(table);
    readSignatureDefaults(table);
    return true;
}

std::string cutAtTag(std::string text)
{
    // "f(x=<object>)" gives "f(x=", and a text without "<" stays whole. On a page this also takes
    // off the remains of an anchor, which stripTags leaves in the line.
    return text.substr(0, text.find('<'));
}

// HTML pages

/// Statsmodels modules whose names its users leave out.
constexpr std::string_view helpModuleTable[] = {
    ".ar_model",      ".arima_model",   ".vector_ar.var_model", ".vector_ar.dynamic", ".vector_ar.irf",
    ".arima_process", ".fftarma",       ".filters.bk_filter",   ".filters.cf_filter", ".filters.filtertools",
    ".tsatools",      ".varma_process", ".interp.denton",
};

/// The HTML entities and quote marks of a page as plain characters; other UTF-8 sequences go.
std::string decodeEntities(std::string_view page)
{
    constexpr std::pair<std::string_view, char> entities[] = {
        {"&nbsp;", ' '},  {"&lt;", '<'},    {"&gt;", '>'},    {"&amp;", '&'},    {"&quot;", '"'},
        {"&#8220;", '"'}, {"&#8221;", '"'}, {"&apos;", '\''}, {"&#8216;", '\''}, {"&#8217;", '\''},
    };
    std::string out;
    out.reserve(page.size());
    for (size_t i = 0; i < page.size();) {
        const auto byte = static_cast<unsigned char>(page[i]);
        if (byte >= 0xC0 && byte <= 0xF7) {
            // The lead byte gives the length of the sequence. A curly quote stored as raw bytes
            // starts with 0xE2, so its three bytes are skipped, while the same quote written as
            // "&#8220;" becomes a plain one.
            i += byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            continue;
        }
        bool replaced = false;
        if (page[i] == '&') {
            for (const auto& [entity, c] : entities) {
                if (page.substr(i).starts_with(entity)) {
                    out += c;
                    // The scan goes on behind the entity and does not read its own output again,
                    // so "&amp;lt;" gives "&lt;" and not "<".
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        // References that are not in the list, such as "&#945;", are copied unchanged.
        if (!replaced)
            out += page[i++];
    }
    return out;
}

/// Paragraphs and list items become lines, and a bold name marks a parameter; other tags go.
std::string stripTags(std::string_view text)
{
    std::string out;
    const auto newLine = [&out] {
        // Neighbouring tags such as "</p><p>" give one line break, not two.
        if (!out.ends_with('\n'))
            out += '\n';
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\r') {
            out += '\n';
            ++i;
        } else if (text[i] != '<') {
            out += text[i++];
        } else if (startsWithNoCase(text.substr(i), "<a ")) {
            out += text.substr(i, 3); // the anchor's href stays in the line
            i += 3;
        } else {
            const size_t close = text.find('>', i);
            // A tag that is never closed takes the rest of the text with it.
            const size_t end = close == std::string_view::npos ? text.size() : close + 1;
            // The marks written below are read by the line passes: "$" at the start of a line
            // makes it a parameter in classifyHelpLines, and "*" starts a new line in appendProse.
            const std::string tag = toLower(text.substr(i, end - i));
            if (tag == "</p>" || tag == "</th>" || tag == "</li>" || tag == "<p>" || tag.starts_with("<p "))
                newLine();
            else if (tag == "<li>" || tag.starts_with("<li ")) {
                newLine();
                out += "* ";
            } else if (tag == "<strong>")
                out += '$';
            i = end;
        }
    }
    return out;
}

/// The dotted name before the first "(" of the signature line.
std::string_view signatureName(std::string_view line)
{
    // For "class m.Fit (x)" the blank before the parenthesis is skipped and the walk back stops at
    // the one after "class", which gives "m.Fit". A line without "(" has no name.
    size_t end = line.find('(');
    if (end == std::string_view::npos)
        return {};
    while (end > 0 && line[end - 1] == ' ')
        --end;
    size_t start = end;
    while (start > 0 && (hasClass(line[start - 1], CharClass::Name) || line[start - 1] == '.'))
        --start;
    return line.substr(start, end - start);
}

/// "statsmodels.tsa.ar_model.AR" is called as "sm.tsa.AR".
std::string callableName(std::string_view name)
{
    std::string out;
    for (size_t i = 0; i < name.size();) {
        // In the example "statsmodels" becomes "sm", ".tsa" is copied one character at a time,
        // ".ar_model" is skipped as a table entry, and ".AR" is copied.
        const std::string_view rest = name.substr(i);
        if (rest.starts_with("statsmodels")) {
            out += "sm";
            i += std::string_view("statsmodels").size();
            continue;
        }
        const auto* suffix = std::find_if(std::begin(helpModuleTable), std::end(helpModuleTable),
                                          [rest](std::string_view s) { return rest.starts_with(s); });
        if (suffix != std::end(helpModuleTable)) {
            i += suffix->size();
            continue;
        }
        out += name[i++];
    }
    return out;
}

// Expects at least one line and a finished placeholder list. The command has one of three forms: a
// method called on a stored instance, a class whose new instance is stored under a fresh id, or a
// plain function whose result goes to "$r".
void writePageHead(HelpTable& table, const Placeholders& placeholders, bool isMethodPage, HelpClass& helpClass)
{
    std::vector<HelpLine>& lines = table.lines;
    std::string_view name = signatureName(lines[0].text);
    std::string command;
    std::string secondLine;
    Flags<ElemFlag> flags{};
    if (isMethodPage) {
        // The method is called on the instance: "statsmodels.tsa.ar_model.AR.fit" and "AR.fit" give "fit".
        const std::string owner = helpClass.name + ".";
        // The search is for ".AR." with its leading dot, so a name that holds "VAR.fit" is not cut
        // inside "VAR". A name that begins with the class has no such dot and is handled by the
        // next test.
        if (const size_t at = name.find("." + owner); !helpClass.name.empty() && at != std::string_view::npos)
            name.remove_prefix(at + owner.size() + 1);
        else if (!helpClass.name.empty() && name.starts_with(owner))
            name.remove_prefix(owner.size());
        command = fmt::format("TR_{:x}.", helpClass.instanceId);
        flags = methodHeadFlags;
    } else if (!slotRow(methodPageSlot).empty()) {
        const size_t dot = name.rfind('.');
        helpClass.name = std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
        // The method pages put this id in front of their calls, so the class page has to be
        // written first and with the same HelpClass.
        helpClass.instanceId = uniqueTimeId();
        command = fmt::format("TR_{:x}=", helpClass.instanceId);
        secondLine = table.name;
    } else {
        command = "$r=";
        secondLine = table.name;
    }
    command += callableName(name);
    // paramCount leaves out entries without a colon, so a signature with only such entries is
    // called with "()".
    command += table.paramCount == 0 ? "()" : "(" + placeholders.list + "$q)";
    if (table.verbose)
        printOutf("?%s\n", command);
    const std::string signature = cutAtTag(lines[0].text);
    const std::string title = lines.size() > 1 ? upperFirst(lines[1].text) : "";
    setLine(table.group, AttrLine(RlValues{.type = ElemType::Operator, .flags = flags}, {})
                             .setRaw("id", stored(table.source, title.empty() ? signature : title))
                             .setRaw("cp", stored(table.source, command))
                             .setRaw("sy", stored(table.source, signature + "\n" + secondLine))
                             .str());
}

} // namespace

bool isDottedName(std::string_view text)
{
    // helpToPanel puts the name into a Python call as it stands, so blanks, quotes and parentheses
    // must not get through. "a..b" fails through its empty part and "a.1b" through its leading
    // digit.
    if (text.empty() || text.front() == '.' || text.back() == '.')
        return false;
    for (const std::string_view part : split(text, '.')) {
        if (part.empty() || hasClass(part.front(), CharClass::Digit))
            return false;
        for (const char c : part)
            if (!(hasClass(c, CharClass::Letter) || hasClass(c, CharClass::Digit) || c == '_'))
                return false;
    }
    return true;
}

HelpGroup genPanelFromHelpText(Interaction& interaction, std::string_view name, RelCode relation, std::string_view text,
                               NodeId target)
{
    if (text.size() < minHelpText) {
        printOutf("!Short on content: %s\n", text);
        return {};
    }
    HelpTable table{.source = HelpSource::Text, .name = std::string(name)};
    // The group is made before the lines are read, because markLink files the group's word with
    // the first method link. Each failure after this point has to free it again.
    const NodeId group = newGroup(target, relation);
    table.group = group;
    // A table left with no lines is reported as an overflow here, just like one with too many.
    if (!readHelpTable(table, text) || table.lines.empty()) {
        freeSubtree(group);
        return {.overflow = true};
    }
    GroupWriter writer(group);
    Placeholders placeholders;
    // The inner call runs first, as its result is an argument. The result fields therefore follow
    // the parameter fields, and the list of placeholders is complete for the command below.
    writeResults(table, writeParameters(table, writer, placeholders), writer);

    const bool isMethods = name == "Methods";
    std::string command = std::string("$r=") + (isMethods ? "$t." : "") + std::string(name);
    command += table.paramCount == 0 ? "()" : "(" + placeholders.list + "$q)";
    const std::string signature = cutAtTag(table.lines[0].text);
    const std::string title = table.lines.size() > 1 ? upperFirst(table.lines[1].text) : "";
    setLine(group, AttrLine(ElemType::Operator, title.empty() ? signature : title)
                       .set("cp", command)
                       .set("sy", signature + "\n" + (isMethods ? "" : std::string(name)))
                       .str());
    if (target == 0)
        makePending(interaction, group);
    return {.group = group};
}

HelpGroup genPanelFromHelp(Interaction& interaction, std::string_view address, RelCode relation, std::string_view page,
                           NodeId target, HelpClass& helpClass)
{
    constexpr std::string_view classMark = "descclassname";
    // The text before the first mark is left out. The start computed below is held to the page's
    // length, because substr throws when it begins past the end.
    const size_t mark = page.find(classMark);
    if (page.size() < minHelpText || mark == std::string_view::npos)
        return {};
    // The text starts after the attribute's closing quote and ">".
    const std::string text = stripTags(decodeEntities(page.substr(std::min(page.size(), mark + classMark.size() + 2))));

    HelpTable table{.source = HelpSource::Page,
                    .name = std::string(address),
                    .verbose = settings().sys2Flags.has(Sys2::VerboseBuild)};
    const NodeId group = newGroup(target, relation);
    table.group = group;
    // Too many lines set overflow, while a table left empty further down gives a result with
    // neither group nor overflow.
    if (!cutHelpLines(table, text)) {
        freeSubtree(group);
        return {.overflow = true};
    }
    classifyHelpLines(table);
    readProseAndTypes(table);
    readSignatureDefaults(table);
    if (table.lines.empty()) {
        freeSubtree(group);
        return {};
    }
    GroupWriter writer(group);
    Placeholders placeholders;
    const size_t end = writeParameters(table, writer, placeholders);
    if (settings().sys2Flags.has(Sys2::IncludeResultElements))
        writeResults(table, end, writer);
    // A target is taken to mean the page of a method. The call comes after writeParameters, which
    // fills the placeholder list.
    writePageHead(table, placeholders, target != 0, helpClass);
    // If no field was written, the group itself counts as the last node. After a tuple of results,
    // it is the last one inside the tuple.
    helpClass.lastWritten = writer.last() ? writer.last() : group;
    if (target == 0)
        makePending(interaction, group);
    return {.group = group};
}

void helpToPanel(Interaction& interaction, std::string_view name)
{
    name = trim(name);
    if (!isDottedName(name)) {
        printOutf("!Not a Python name: %s\n", name);
        return;
    }
    const HelpGroup result =
        genPanelFromHelpText(interaction, name, RelCode::None, evalText("help(" + std::string(name) + ")\n"), 0);
    // This holds only when the help text was too short. makePending was not reached then, so a
    // pending move here is not for a group of this call; it is given up unless there is a pick
    // list.
    if (!result.group && !result.overflow && interaction.state == UiState::MovePending &&
        interaction.pickList.empty()) {
        interaction.drop.node = 0;
        interaction.state = UiState::Idle;
    }
}

std::string utf8ToNcr(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // ASCII passes through here, and so do continuation bytes without a lead byte.
        if (byte < 0xC0) {
            out += text[i++];
            continue;
        }
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        // The mask keeps the payload bits of the lead byte, and each further byte adds six. For
        // the bytes C3 A9 that is 3 * 64 + 41 = 233, written as "&#233;".
        char32_t code = byte & (byte >= 0xF0 ? 0x07 : byte >= 0xE0 ? 0x0F : 0x1F);
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        // The no-break space gets its named form, which decodeEntities turns into a blank.
        out += code == 0xA0 ? std::string("&nbsp;") : fmt::format("&#{};", static_cast<unsigned>(code));
    }
    return out;
}

// Gives link addresses and the texts of second and third level headings in one list, in page
// order, so a heading stands before the links of its section.
std::vector<std::string> pageLinks(std::string_view page)
{
    constexpr size_t maxLinks = 4096;
    std::vector<std::string> links;
    // Positions found in the lower-case copy are used on the page itself, so both must have the
    // same length.
    const std::string lower = toLower(page);
    for (size_t i = 0; i < page.size() && links.size() < maxLinks; ++i) {
        if (lower.compare(i, 3, "<a ") == 0) {
            const size_t href = lower.find("href=\"", i);
            // No later anchor can have an address either, so the scan ends. Headings after this
            // point are not listed.
            if (href == std::string::npos)
                break;
            const size_t start = href + 6;
            size_t end = page.find_first_of("<\"", start);
            // The address ends at the first quote, "<" or "title=". A search that finds nothing
            // gives npos, the largest value, so the minimum ignores it.
            end = std::min(end == std::string_view::npos ? page.size() : end, lower.find("title=", start));
            links.emplace_back(page.substr(start, end - start));
            i = start;
        } else if (lower.compare(i, 4, "<h2>") == 0 || lower.compare(i, 4, "<h3>") == 0) {
            const size_t start = i + 4;
            const size_t end = page.find('<', start);
            links.emplace_back(page.substr(start, (end == std::string_view::npos ? page.size() : end) - start));
            i = start;
        }
    }
    return links;
}

} // namespace tavrik
