#include "automata/bnf_writer.h"

#include "automata/production_table.h"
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

std::string withoutControls(std::string text)
{
    std::erase_if(text, [](unsigned char c) { return c < ' '; });
    return text;
}

std::string literalTerm(const Element& literal, const std::string& text)
{
    if (literal.flags.has(ElemFlag::Unquoted))
        return text + " ";
    return contains(text, "\"") ? "'" + text + "' " : "\"" + text + "\" ";
}

std::string callTerm(const Element& call, std::string_view title)
{
    if (const auto slot = static_cast<std::size_t>(call.targetRule);
        call.routeFlags.has(RouteFlag::BuiltinCall) && slot < builtinNames.size()) {
        const std::string& name = builtinNames[slot];
        if (title.empty())
            return "<" + name + "> ";
        title.remove_prefix(title.starts_with(name) ? name.size() : 0);
        return title.empty() ? name + " " : fmt::format("<{} {}> ", name, title);
    }
    if (contains(title, " "))
        return "<" + replaceAll(title, ">", "\\>") + "> ";
    return title.empty() ? "" : fmt::format("{} ", title);
}

std::string urlTerm(std::string_view title)
{
    std::string term;
    for (title = trimRight(title); !title.empty();) {
        const std::string_view word = title.substr(0, title.find_first_of(whiteSpace));
        term += word.empty() ? " & " : word;
        title = word.empty() ? trimLeft(title) : title.substr(word.size());
    }
    return term + " ";
}

/// Nothing for a type that a grammar has no form for.
std::optional<std::string> termText(const Element& term, const std::string& title)
{
    constexpr std::size_t longestRegex = 128;
    const auto whenTitled = [&title](const std::string& text) { return title.empty() ? std::string() : text; };
    switch (term.kind()) {
    case ElemType::Literal:
        return literalTerm(term, withoutControls(title));
    case ElemType::Jump:
        return term.routeFlags.has(RouteFlag::JumpDirection) ? "->" + withoutControls(title) + " "
                                                             : withoutControls(title) + "<- ";
    case ElemType::Place:
        return "<" + title + "> ";
    case ElemType::Transition:
        return title + " ";
    case ElemType::Succeed:
        return term.join > 0 ? ".else " : "";
    case ElemType::FrameItem:
        return whenTitled("3" + title + "\\");
    case ElemType::Regex:
        return whenTitled(fmt::format("RE{} ", firstCharacters(title, longestRegex)));
    case ElemType::Call:
        return callTerm(term, title);
    case ElemType::Url:
        return urlTerm(title);
    case ElemType::Comment:
        return whenTitled("(*" + title + "*)");
    case ElemType::TextField:
        return whenTitled(fmt::format("<{:x}>", term.subtype));
    case ElemType::OptionGroup:
        return whenTitled("<RADIO>");
    case ElemType::CodeLine:
        return whenTitled("<" + title + ">");
    case ElemType::Remark:
        return "(*" + title + "*)";
    case ElemType::PageBreak:
        return "_page ";
    default:
        return std::nullopt;
    }
}

std::vector<ProdRow> termsOf(int head)
{
    std::vector<ProdRow> terms;
    for (int row = head + 1, end = ruleEnd(head); row < end; ++row) {
        const Element& term = elem(row);
        const auto text = termText(term, elemTitle(row));
        if (!text)
            continue;
        // A succeed that meets no other branch is no option, just an empty term.
        const bool isEmptyTerm = term.is(ElemType::Succeed) && term.join <= 0;
        terms.push_back({.join = std::max(term.join, 0),
                         .fork = term.fork,
                         .type = isEmptyTerm ? ElemType::Call : term.kind(),
                         .text = (term.flags.has(ElemFlag::Negated) ? "-" : "") + *text});
    }
    return terms;
}

std::string productionLine(int head)
{
    const std::string title = elemTitle(head);
    if (elem(head).is(ElemType::Comment) || elem(head).is(ElemType::Remark))
        return "//" + title;
    if (elem(head).is(ElemType::PageBreak))
        return "//_$page";

    const std::vector<ProdRow> rows = reduceProduction(termsOf(head));
    if (rows.size() > 1)
        printOutf("!Rule [%s] cannot be written as EBNF in full: some of its terms are left out.\n", title);
    const std::string name = contains(title, " ") ? "<" + title.substr(findExprName(title)) + ">" : title;
    std::string line = name + " " + szEbnfAssign + " " + (rows.empty() ? "" : rows.front().text) + szEbnfTermin;
    if (constexpr std::string_view idleEnd = "_else ;"; line.ends_with(idleEnd))
        line.replace(line.size() - idleEnd.size(), idleEnd.size(), ";");
    return line;
}

/// Breaks a long line before its bars, except those in quotes and angle brackets.
std::string wrapped(std::string_view line)
{
    constexpr std::size_t lineWidth = 80;
    std::string text;
    std::size_t lineStart = 0;
    while (!line.empty()) {
        const char c = line.front();
        std::size_t last = 0;
        if (c == '<' || c == '"' || c == '\'') {
            last = std::min(line.find(c == '<' ? '>' : c, 1), line.size() - 1);
        } else if (c == '|' && text.size() - lineStart > lineWidth) {
            text += "\r\n    ";
            lineStart = text.size();
        }
        text += line.substr(0, last + 1);
        line.remove_prefix(last + 1);
    }
    return text + "\r\n";
}

/// Nothing for a document that is neither a diagram nor a grammar.
std::optional<std::string> proposedBnfPath(const std::string& path)
{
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
    for (const RuleIndexEntry& entry : ruleIndex)
        if (entry.elem >= levelFirst[curLevel] && entry.elem < levelEnd[curLevel] &&
            elem(entry.elem).is(ElemType::Rule))
            text += genBnf(entry.elem);
    return text;
}

bool saveBnfFile(const std::string& path)
{
    if (!writeSz(diagramAsBnf(), path))
        return false;
    const QTime now = QTime::currentTime();
    printOutf(";\n..Save BNF file: [%s] at %2d:%02d:%02d\n", path, now.hour(), now.minute(), now.second());
    return true;
}

bool saveBnfAs()
{
    const auto proposal = proposedBnfPath(currentDoc().path);
    if (!proposal)
        return false;
    const auto path = shell().askSaveFile({"BNF Files", "BNF (*.bnf);;All (*)", *proposal, "bnf"});
    return path && saveBnfFile(*path);
}

} // namespace tavrik
