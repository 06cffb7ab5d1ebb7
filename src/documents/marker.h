#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavrik {

/// What a button holds and what a press does. Files may carry other numbers; such a button does nothing.
enum class ButtonKind : int {
    Unassigned0 = 0,
    Venue = 1,
    Operator = 2,
    Dataset = 3,
    Execute = 4,
    Collapsed = 5,
    Series = 6,
    Unassigned7 = 7,
    Folder = 8,
    Access = 9,
    Next = 10,
    Ok = 11,
};

/// The name of a kind in the marker list.
std::string_view buttonKindName(ButtonKind kind);

/// Whether a marker of this kind ends with a stop text. Only those are pressable.
bool kindHasStop(ButtonKind kind);

/// A button as files and passages spell it: `$[!mark,KIND,key,caption]PACKED$[!last]`, a picture, `$[!stop]`.
struct ButtonMarker {
    static constexpr std::string_view markText = "$[!mark,";
    static constexpr std::string_view lastText = "$[!last]";
    static constexpr std::string_view stopText = "$[!stop]";
    /// Keys are told apart by this many characters.
    static constexpr std::size_t keyLength = 8;

    ButtonKind kind = ButtonKind::Unassigned0;
    std::string key;
    std::string caption;
    std::string packed;
    bool hasStop = true;

    /// An empty key takes a fresh stamp.
    static ButtonMarker make(std::string_view payload, std::string_view caption, std::string_view key, ButtonKind kind);

    /// Reads a text that runs from the mark through the last text.
    static std::optional<ButtonMarker> parse(std::string_view head);

    /// The text from the mark through the last text.
    std::string head() const;
    /// The payload as UTF-8.
    std::string payload() const;
    bool hasKey(std::string_view other) const;
};

/// Splits a passage into its stretches of text and its buttons.
std::vector<std::variant<std::string, ButtonMarker>> splitMarkedText(std::string_view text);

} // namespace tavrik
