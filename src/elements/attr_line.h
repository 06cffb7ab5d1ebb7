#pragma once

#include "elements/element.h"
#include "elements/tree.h"
#include "elements/xml_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

// Every node holds an attribute line: rl="1d 0 3" id="title" cp="program" im=".." sy=".." dt=".." pnl=".." def="..".
// Attribute names are given without the "=". A "raw" value is escaped, as it stands in the line.

/// Labels run from 1 to this; higher bits of the label value belong to the venue expansion.
constexpr int labelMask = 0xFFF;

/// The values of the rl attribute.
struct RlValues {
    ElemType type = ElemType::None; ///< with the subtype in the byte above it
    int undo = 0;
    int label = 0;
    Flags<ElemFlag> flags{};
    int image = 0;
    int sixth = 0;
    std::string builtinName{}; ///< stands in place of the first value, and makes the type a call

    /// The type without its subtype.
    ElemType kind() const { return baseType(type); }
    bool operator==(const RlValues&) const = default;
};

/// The rl values of a line; none when it has no rl attribute.
std::optional<RlValues> parseRl(std::string_view line);
/// The text of an rl attribute: lower-case hexadecimal, trailing zeros left out.
std::string formatRl(const RlValues& values);

/// The raw value of one of the line's own attributes, as a view into `line`.
std::optional<std::string_view> rawAttr(std::string_view line, std::string_view name);
/// The same, unescaped.
std::optional<std::string> getAttrValue(std::string_view line, std::string_view name);
/// The unescaped value of an attribute anywhere in a text, such as the href inside the id of a markup tag.
std::optional<std::string> getMarkupAttr(std::string_view text, std::string_view name);

/// An attribute line that is being read, changed or built. What is not changed stays byte for byte:
///     AttrLine(ElemType::Rule, name).set("cp", program).str()
class AttrLine {
public:
    explicit AttrLine(std::string line) : line_(std::move(line)) {}
    /// A new line; the title is plain text.
    AttrLine(ElemType type, std::string_view title);
    AttrLine(const RlValues& values, std::string_view title);

    const std::string& str() const { return line_; }

    /// All 0 for a line without rl.
    RlValues rl() const;
    std::optional<PnlValues> pnl() const;
    bool has(std::string_view name) const { return rawAttr(line_, name).has_value(); }
    /// The value as it stands; empty when absent.
    std::string raw(std::string_view name) const { return std::string(rawAttr(line_, name).value_or("")); }
    /// The value as plain text; empty when absent.
    std::string text(std::string_view name) const { return plainText(rawAttr(line_, name).value_or("")); }

    AttrLine& setRl(const RlValues& values);
    AttrLine& setPnl(const PnlValues& values);
    /// Sets an attribute to a plain text. A new attribute goes to its usual place in the line.
    AttrLine& set(std::string_view name, std::string_view plain) { return setRaw(name, escapeText(plain)); }
    AttrLine& setRaw(std::string_view name, std::string_view escaped);
    AttrLine& remove(std::string_view name);

private:
    std::string line_;
};

/// A node's line, to look at several values or to change them and hand the result to setLine.
inline AttrLine parseNodeAttrs(NodeId node)
{
    return AttrLine(lineOf(node));
}

// One value of a node. The setters rewrite that value alone and are not journalled.

RlValues rlOf(NodeId node);
/// The type without its subtype.
ElemType typeOf(NodeId node);
/// The label number, without the bits above labelMask.
int labelOf(NodeId node);
/// The id as plain text.
std::string titleOf(NodeId node);
/// An attribute as plain text; empty when absent.
std::string attrOf(NodeId node, std::string_view name);
/// An attribute as it stands in the line; empty when absent.
std::string rawAttrOf(NodeId node, std::string_view name);

void setRl(NodeId node, const RlValues& values);
void setLabel(NodeId node, int label);
void setFlags(NodeId node, Flags<ElemFlag> flags);
void setAttr(NodeId node, std::string_view name, std::string_view plain);
void setRawAttr(NodeId node, std::string_view name, std::string_view escaped);

/// The raw id of a line; empty when it has none.
std::string nodeId(std::string_view line);
/// The same, but for a markup tag only its name.
std::string nodeTitle(std::string_view line);

} // namespace tavrik
