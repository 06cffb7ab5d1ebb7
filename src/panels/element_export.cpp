#include "panels/element_export.h"

#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/scan.h"
#include "elements/tree_edit.h"
#include "panels/mimic_chain.h"
#include "panels/panel_rows.h"
#include "panels/panel_table.h"
#include "panels/row_filler.h"
#include "panels/subtypes.h"
#include "platform/text.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

constexpr std::size_t longestCode = 0x6FFF;
constexpr std::string_view lineEndReference = "&#x0a;";

/// One past the selected element's last descendant. Without a selection there are no rows.
int selectionEnd(int selected)
{
    return currentPanel().holds(selected) ? subtreeEnd(selected, currentPanel().endElem) : selected;
}

/// A field travels with its present value as its id.
AttrLine lineOfRow(int row, Flags<ElemFlag> addedFlags)
{
    const Element& element = elem(row);
    const bool foldedAway = element.behaviourFlags.has(Behaviour::FoldedAway);
    const RlValues values{.type = withSubtype(element.kind(), element.subtype),
                          .undo = element.undo,
                          .label = element.label,
                          .flags = (foldedAway ? element.flags.without(ElemFlag::Hidden) : element.flags) | addedFlags,
                          .image = element.image};
    AttrLine line(values, {});
    line.setRaw("id", element.is(ElemType::TextField) ? getElemPreset(row) : getElemId(row));
    for (const auto& [name, text] : {std::pair{"cp", getElemCode(row)},
                                     {"im", getElemPreset(row)},
                                     {"sy", getElemRef(row)},
                                     {"dt", getElemTime(row)}})
        if (!text.empty())
            line.setRaw(name, text);
    return line;
}

// The Mimic document

/// The document's last Operator or menu item.
NodeId mimicAnchor()
{
    NodeId anchor = 0;
    for (const auto [node, level] : descendants(documents().root(actorDocSlot)))
        if (const ElemType type = rlOf(node).type; type == ElemType::Operator || type == menuItemType)
            anchor = node;
    return anchor;
}

std::string mimicLine(int row, Flags<ElemFlag> addedFlags)
{
    const Element& element = elem(row);
    if (element.is(ElemType::TextField))
        return lineOfRow(row, {}).remove("im").str();
    if (element.is(ElemType::Operator) && !elem(row + 1).is(ElemType::Operator))
        addedFlags.set(ElemFlag::Folded);
    AttrLine line = lineOfRow(row, addedFlags);
    if (isOneOf(element.type, {ElemType::Frame, ElemType::FrameItem}))
        line.setPnl(panelGeometry(element));
    return line.str();
}

void insertSelection(int selected, NodeId anchor, RelCode relation, Flags<ElemFlag> addedFlags)
{
    std::vector<NodeId> lastAtDepth;
    for (int row = selected, end = selectionEnd(selected); row < end; ++row) {
        const auto depth = std::min<std::size_t>(elem(row).level - elem(selected).level, lastAtDepth.size());
        if (row != selected) {
            relation = depth < lastAtDepth.size() ? RelCode::After : RelCode::OnlyChild;
            anchor = relation == RelCode::After ? lastAtDepth[depth] : lastAtDepth.back();
        }
        lastAtDepth.resize(depth);
        lastAtDepth.push_back(insertNamed(mimicLine(row, addedFlags), anchor, relation));
    }
}

// Button payloads

std::string codePayload(std::string_view code)
{
    const AttrLine line =
        AttrLine(ElemType::Operator, "Execute").set("cp", code).set("dt", newStamp(StampKind::Counter));
    return "<vqzt " + line.str() + "/>";
}

std::string selectionPayload(int selected)
{
    std::string payload;
    for (int row = selected, end = selectionEnd(selected); row < end; ++row) {
        AttrLine line = lineOfRow(row, ElemFlag::Folded);
        if (const std::string code = line.raw("cp"); !code.empty() && !trimRight(code).ends_with(lineEndReference))
            line.setRaw("cp", code + std::string(lineEndReference));
        const int nextLevel = elem(row + 1 < end ? row + 1 : selected).level;
        payload += "<vqzt " + line.str() + (nextLevel > elem(row).level ? ">\n" : "/>\n");
        for (int level = nextLevel; level < elem(row).level; ++level)
            payload += "</vqzt>\n";
    }
    return payload;
}

/// The inside of the tag at the start of `text`, with runs of blanks outside its values made one; `text` moves past
/// it. Nothing when the tag is not closed.
std::optional<std::string> takeTag(std::string_view& text)
{
    std::string tag;
    char quote = 0;
    for (text.remove_prefix(1); !text.empty(); text.remove_prefix(1)) {
        const char c = text.front();
        if (quote == 0 && c == '>')
            return tag;
        if (quote == 0 ? c == '"' || c == '\'' : c == quote)
            quote = quote == 0 ? c : 0;
        if (quote != 0 || whiteSpace.find(c) == std::string_view::npos)
            tag += c;
        else if (!tag.ends_with(' '))
            tag += ' ';
    }
    return std::nullopt;
}

/// Payloads written before this release put a backslash before each brace, and so hold no bare brace.
std::string withoutBraceEscapes(std::string_view payload)
{
    const auto bare = [payload](char brace) {
        for (std::size_t at = payload.find(brace); at != std::string_view::npos; at = payload.find(brace, at + 1))
            if (at == 0 || payload[at - 1] != '\\')
                return true;
        return false;
    };
    if (bare('{') || bare('}'))
        return std::string(payload);
    return replaceAll(replaceAll(payload, "\\{", "{"), "\\}", "}");
}

} // namespace

void copyElementsToRule(int selected, std::string_view code, RunOutput output)
{
    const NodeId anchor = documents().root(actorDocSlot) != 0 ? mimicAnchor() : 0;
    if (shell().panelState().chain.automaton == WaitState::Waiting || anchor == 0)
        return;
    if (code.size() > longestCode) {
        printOut("!Too large.\n");
        return;
    }
    const RelCode relation = typeOf(anchor) == ElemType::Operator ? RelCode::After : RelCode::OnlyChild;
    const auto flags = output == RunOutput::Report ? ElemFlag::RanToReport : Flags<ElemFlag>();
    if (code.empty())
        insertSelection(selected, anchor, relation, flags);
    else
        insertNamed(AttrLine({.type = ElemType::Operator, .flags = flags}, "Code").set("cp", code).str(), anchor,
                    relation);
    refreshVenue();
}

std::string elementPayload(int selected, std::string_view code)
{
    return code.empty() ? selectionPayload(selected) : codePayload(code);
}

std::vector<DefinitionLine> payloadElements(std::string_view payload, int topLevel)
{
    constexpr std::string_view tagName = "vqzt";
    const std::string unescaped = withoutBraceEscapes(payload);
    std::string_view text = unescaped;
    std::vector<DefinitionLine> lines;
    int level = topLevel;
    for (std::size_t open = 0; (open = text.find('<')) != std::string_view::npos;) {
        text.remove_prefix(open);
        if (text.size() > 1 && whiteSpace.find(text[1]) != std::string_view::npos) {
            text.remove_prefix(1);
            continue;
        }
        const std::string tag = takeTag(text).value_or("");
        const std::string_view inside = trimRight(tag, " /");
        const std::string_view name = inside.substr(0, inside.find(' '));
        if (name.starts_with('/') && name.substr(1) == tagName) {
            level = std::max(level - 1, topLevel);
        } else if (name == tagName) {
            lines.push_back({level, std::string(trimLeft(inside.substr(name.size())))});
            level += tag.ends_with('/') ? 0 : 1;
        }
    }
    return lines;
}

} // namespace tavrik
