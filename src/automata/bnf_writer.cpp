/*
 * Turns the rules and comments of the current level back into EBNF text and saves it. For a rule,
 * termsOf gives its elements as rows of text, reduceProduction joins these by their forks and
 * joins, and productionLine puts the name, the assignment sign and the end mark around the result.
 * The Writing helpers change literals, names, special sequences and comments that the notation
 * can't hold, and print a message with the rule's title. Long lines are broken last, when the
 * spans that must stay whole can be recognised in the finished text.
 */
#include "automata/bnf_writer.h"

#include "automata/production_table.h"
#include "data/ebnf_text.h"
#include "elements/char_class.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/file_output.h"
#include "elements/messages.h"
#include "panels/rule_index.h"
#include "panels/statement_names.h"
#include "platform/text.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <QTime>

#include <optional>

namespace tavrik {
namespace {

// Drops line ends and tabs without a message, unlike withoutLineEnds. The unsigned parameter
// matters: with a signed char, the bytes of UTF-8 characters would count as less than a blank and
// go too.
std::string withoutControls(std::string text)
{
    std::erase_if(text, [](unsigned char c) { return c < ' '; });
    return text;
}

/// The rule whose terms are being written, for the messages about what a grammar file can't hold.
struct Writing {
    // A view only, so the title it is made from must outlive the Writing.
    std::string_view rule;

    /// A literal and a name end with their line, so a line end in one is left out, and said so.
    std::string withoutLineEnds(std::string text, std::string_view what) const
    {
        if (text.find_first_of("\r\n") == std::string::npos)
            return text;
        // The sample shows blanks for the line ends, which keeps the message on one line.
        printOutf("!Rule [%s]: a grammar file can't hold the line end in the %s \"%s\", which is written without it.\n",
                  rule, what, ebnfSample(replaceAll(replaceAll(text, "\r", " "), "\n", " ")));
        std::erase_if(text, isLineEnd);
        return text;
    }

    /// As the reader takes it back: a name as it stands when it is plain, else in angle brackets.
    std::string name(std::string_view text) const
    {
        const std::string name = withoutLineEnds(std::string(text), "name");
        return isPlainEbnfName(name) ? name : angleName(name);
    }

    std::string literal(const Element& literal, std::string_view title) const
    {
        // Only an unquoted literal that reads as a number goes out bare, such as 0x41. Any other
        // unquoted one gets a message and then quotes like the rest.
        const std::string text = withoutLineEnds(std::string(title), "literal");
        if (literal.flags.has(ElemFlag::Unquoted) && isCharacterCode(text))
            return text + " ";
        if (literal.flags.has(ElemFlag::Unquoted))
            printOutf("!Rule [%s]: \"%s\" is no character code and is written as a quoted literal.\n", rule,
                      ebnfSample(text));
        return quoted(text) + " ";
    }

    /// In quotes that it doesn't hold: straight ones where it can, else typographic ones.
    std::string quoted(std::string text) const
    {
        // Tried in this order: a text with a " in it goes between single quotes, and one that
        // holds both straight kinds between typographic double ones. Either half of a pair in the
        // text rules that pair out.
        constexpr std::pair<std::string_view, std::string_view> quotes[] = {
            {"\"", "\""}, {"'", "'"}, {"\u201C", "\u201D"}, {"\u2018", "\u2019"}};
        for (const auto& [opening, closing] : quotes)
            if (!contains(text, opening) && !contains(text, closing))
                return std::string(opening).append(text).append(closing);
        printOutf("!Rule [%s]: the literal '%s' holds quote marks of every kind, and is written without its \".\n",
                  rule, ebnfSample(text));
        // Only the straight double quote has to go, as that is the one put around the text; the
        // other kinds stay in it.
        std::erase(text, '"');
        return "\"" + text + "\"";
    }

    // Decimal digits, or hex digits after 0x: "65" and "0x4A" pass, "4A" and the empty text don't.
    static bool isCharacterCode(std::string_view text)
    {
        const bool isHex = text.starts_with("0x") || text.starts_with("0X");
        const std::string_view digits = text.substr(isHex ? 2 : 0);
        return (isHex || !digits.empty()) && std::ranges::all_of(digits, [isHex](char c) {
                   return hasClass(c, isHex ? CharClass::HexDigit : CharClass::Digit);
               });
    }

    /// A backslash keeps the reader from taking a ">" as the end, a last blank as padding, or "<- " as a way back.
    static std::string angleName(std::string_view name)
    {
        // The closing bracket is added last, since the steps before it count from the end of the
        // name. For example, a>b becomes <a\>b>, and a name with a blank at its end gets the
        // backslash between its last letter and that blank.
        std::string text = "<";
        for (const char c : name)
            text.append(c == '\\' || c == '>' ? "\\" : "").append(1, c);
        if (isEbnfJumpMark(text, 0))
            text.insert(1, "\\");
        if (!name.empty() && whiteSpace.find(name.back()) != std::string_view::npos)
            text.insert(text.size() - 1, "\\");
        return text + ">";
    }

    /// The title names what a call calls, so it is written whole; an untitled call of a built-in takes its name.
    std::string call(const Element& call, std::string_view title) const
    {
        // A negative target turns into a huge slot in the cast, so the one comparison with the
        // size rules out both ends of the range.
        if (const auto slot = static_cast<std::size_t>(call.targetRule);
            title.empty() && call.routeFlags.has(RouteFlag::BuiltinCall) && slot < builtinNames.size())
            return angleName(builtinNames[slot]) + " ";
        return name(title) + " ";
    }

    /// A special sequence ends at the first "?" in it.
    std::string special(std::string text) const
    {
        if (contains(text, "?")) {
            printOutf("!Rule [%s]: the special sequence \"%s\" holds a \"?\", and is written without it.\n", rule,
                      ebnfSample(text));
            std::erase(text, '?');
        }
        return "?" + text + "? ";
    }

    std::string comment(std::string_view text) const
    {
        if (!contains(text, "*)"))
            return "(*" + std::string(text) + "*)";
        if (!contains(text, "*/"))
            return "/*" + std::string(text) + "*/";
        printOutf("!Rule [%s]: the comment \"%s\" holds both \"*)\" and \"*/\", and is written with a blank in each.\n",
                  rule, ebnfSample(text));
        return "(*" + replaceAll(replaceAll(text, "*)", "* )"), "*/", "* /") + "*)";
    }
};

std::string urlTerm(std::string_view title)
{
    // Each run of blanks between words becomes one " & ", so "a  b" gives "a & b". Trimming the
    // right end first keeps a trailing blank from adding an operator with nothing behind it.
    std::string term;
    for (title = trimRight(title); !title.empty();) {
        const std::string_view word = title.substr(0, title.find_first_of(whiteSpace));
        term += word.empty() ? " & " : word;
        title = word.empty() ? trimLeft(title) : title.substr(word.size());
    }
    return term + " ";
}

/// Nothing for a type that a grammar has no form for.
std::optional<std::string> termText(const Element& term, const std::string& title, const Writing& writing)
{
    constexpr std::size_t longestRegex = 128;
    // An empty text still makes a row in termsOf, which keeps the fork and join of the element;
    // only nullopt drops the element.
    const auto whenTitled = [&title](const std::string& text) { return title.empty() ? std::string() : text; };
    switch (term.kind()) {
    case ElemType::Literal:
        return writing.literal(term, title);
    case ElemType::Jump:
        // The direction flag decides on which side of the title the arrow stands: ->title with it,
        // title<- without.
        return term.routeFlags.has(RouteFlag::JumpDirection) ? "->" + withoutControls(title) + " "
                                                             : withoutControls(title) + "<- ";
    case ElemType::Place:
        return Writing::angleName(title) + " ";
    case ElemType::Transition:
        return writing.name(title) + " ";
    case ElemType::Succeed:
        return term.join > 0 ? ".else " : "";
    case ElemType::FrameItem:
        return whenTitled("3" + title + "\\");
    case ElemType::Regex:
        return whenTitled(fmt::format("RE{} ", firstCharacters(title, longestRegex)));
    case ElemType::Call:
        return writing.call(term, title);
    case ElemType::Url:
        return urlTerm(title);
    case ElemType::Comment:
        return whenTitled(writing.comment(title));
    case ElemType::TextField:
        // The title only decides whether the field is written; the text is the subtype in hex, so
        // 26 gives <1a>.
        return whenTitled(fmt::format("<{:x}>", term.subtype));
    case ElemType::OptionGroup:
        return whenTitled("<RADIO>");
    case ElemType::CodeLine:
        return whenTitled(Writing::angleName(title));
    case ElemType::Remark:
        return writing.comment(title);
    case ElemType::PageBreak:
        return "_page ";
    case ElemType::Special:
        return writing.special(title);
    default:
        return std::nullopt;
    }
}

// Collects the rows behind the head up to the end of its rule. Elements without a grammar form are
// skipped, and their forks and joins go with them.
std::vector<ProdRow> termsOf(int head, const Writing& writing)
{
    std::vector<ProdRow> terms;
    for (int row = head + 1, end = ruleEnd(head); row < end; ++row) {
        const Element& term = elem(row);
        const auto text = termText(term, elemTitle(row), writing);
        if (!text)
            continue;
        // A succeed that meets no other branch is no option, just an empty term.
        const bool isEmptyTerm = term.is(ElemType::Succeed) && term.join <= 0;
        // A join below zero counts as none. The minus of a negated term is put before the finished
        // text, outside its quotes or brackets.
        terms.push_back({.join = std::max(term.join, 0),
                         .fork = term.fork,
                         .type = isEmptyTerm ? ElemType::Call : term.kind(),
                         .text = (term.flags.has(ElemFlag::Negated) ? "-" : "") + *text});
    }
    return terms;
}

// Gives the line for a rule, comment or page break, without the final line end. In a comment of
// several lines, CRLF is first reduced to LF and then every LF widened, so that an existing CRLF
// doesn't become CR CR LF.
std::string productionLine(int head)
{
    const std::string title = elemTitle(head);
    // A comment of several lines would end with the first.
    if (elem(head).is(ElemType::Comment) || elem(head).is(ElemType::Remark))
        return title.find_first_of("\r\n") == std::string::npos
                   ? "//" + title
                   : replaceAll(replaceAll(Writing{title}.comment(title), "\r\n", "\n"), "\n", "\r\n");
    if (elem(head).is(ElemType::PageBreak))
        return "//_$page";

    const Writing writing{title};
    // A rule that reduces fully leaves one row with its whole right side. If more remain, only the
    // first is written, after the message. No rows at all give a rule with an empty right side.
    const std::vector<ProdRow> rows = reduceProduction(termsOf(head, writing));
    if (rows.size() > 1)
        printOutf("!Rule [%s] cannot be written as EBNF in full: some of its terms are left out.\n", title);
    // In a title with a blank, the name starts where findExprName says, and what stands before it
    // is not written.
    const std::string name = writing.name(contains(title, " ") ? title.substr(findExprName(title)) : title);
    return name + " " + settings().szEbnfAssign + " " + (rows.empty() ? "" : rows.front().text) +
           settings().szEbnfTermin;
}

/// Breaks a long line before its bars, except those in literals, names and comments.
std::string wrapped(std::string_view line)
{
    // A threshold rather than a limit: the break comes at the first free bar after more than 80
    // bytes, so a line can grow longer. The four blanks of a continuation line aren't counted.
    constexpr std::size_t lineWidth = 80;
    std::string text;
    std::size_t lineStart = 0;
    for (std::size_t position = 0; position < line.size();) {
        // The index of the last byte of a literal, name or comment that starts here, or the
        // position itself when none does. A whole span is then copied in one step, and its bars
        // are never looked at.
        const std::size_t last = skipEbnfSpan(line, position);
        if (last == position && line[position] == '|' && text.size() - lineStart > lineWidth) {
            text += "\r\n    ";
            lineStart = text.size();
        }
        text += line.substr(position, last + 1 - position);
        position = last + 1;
    }
    return text + "\r\n";
}

/// Nothing for a document that is neither a diagram nor a grammar.
std::optional<std::string> proposedBnfPath(const std::string& path)
{
    // Both diagram.xml and grammar.ebnf lead to a .bnf name beside them; a .bnf path is proposed
    // as it is.
    for (const std::string_view extension : {".xml", ".vqzt", ".bnf", ".ebnf"}) {
        if (const std::size_t found = path.find(extension); found != std::string::npos)
            return found + extension.size() == path.size() ? path.substr(0, found) + ".bnf" : path;
    }
    return std::nullopt;
}

} // namespace

std::string genBnf(int head)
{
    return wrapped(productionLine(head));
}

std::string diagramAsBnf()
{
    std::string text;
    // The first row not yet searched for comments; commentsBefore moves it on through its
    // reference.
    int row = levelFirst[curLevel];
    // The comments between the rules stand where they stood.
    const auto commentsBefore = [&text, &row](int end) {
        for (; row < end; ++row)
            if (elem(row).level == 0 && (elem(row).is(ElemType::Comment) || elem(row).is(ElemType::Remark)))
                text += genBnf(row);
    };
    // The index can hold rules outside the current level, so each entry is checked against the
    // level's row range.
    for (const RuleIndexEntry& entry : ruleIndex)
        if (entry.elem >= levelFirst[curLevel] && entry.elem < levelEnd[curLevel] &&
            elem(entry.elem).is(ElemType::Rule)) {
            commentsBefore(entry.elem);
            text += genBnf(entry.elem);
            // Steps over the rule's own rows, whose comments are written as terms. The maximum
            // keeps the place from moving back, so an entry for an earlier row doesn't write
            // comments a second time.
            row = std::max(row, ruleEnd(entry.elem));
        }
    // Comments behind the last rule, or all of them when the level has no rules.
    commentsBefore(levelEnd[curLevel]);
    return text;
}

// A failed write returns before the journal is touched, so the changes still count as unsaved.
bool saveBnfFile(const std::string& path)
{
    // A grammar is written in the encoding of its file.
    DocSlot& document = documents().current();
    // The document is a reference, so the slot itself loses the form of its former file here, and
    // later grammar saves start from the default as well.
    if (document.readerKind != ReaderKind::Grammar)
        document.fileForm = {};
    if (!writeInForm(diagramAsBnf(), path, document.fileForm, "the grammar"))
        return false;
    // Saving under another path writes a copy, and the document's own file still lacks the
    // changes.
    if (path == document.path)
        document.journal.markSaved();
    const QTime now = QTime::currentTime();
    printOutf(";\n..Save BNF file: [%s] at %2d:%02d:%02d\n", path, now.hour(), now.minute(), now.second());
    return true;
}

bool saveBnfAs()
{
    const auto proposal = proposedBnfPath(documents().current().path);
    if (!proposal) {
        printOut("!Only a diagram read from an .xml, .vqzt, .bnf or .ebnf file is saved as EBNF, beside that file.\n");
        return false;
    }
    const auto path = shell().askSaveFile({"BNF Files", "BNF (*.bnf);;All (*)", *proposal, "bnf"});
    // When the dialog gives no path, nothing is written and the result is false, as for a failed
    // save.
    return path && saveBnfFile(*path);
}

} // namespace tavrik
