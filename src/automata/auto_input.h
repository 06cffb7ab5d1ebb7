#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

/// The text that an automaton run reads, and its place in it. Further texts can stand behind the first, each after
/// a NUL: a built-in with an argument works on one of those and so leaves the input alone.
class AutoInput {
public:
    /// Replaces all texts and starts at the first character.
    void reset(std::string_view text);

    std::size_t cursor() const { return cursor_; }
    void moveTo(std::size_t position);
    void rewind() { cursor_ = 0; }

    /// The current text from the cursor on.
    std::string rest() const { return texts_.c_str() + cursor_; }
    bool atEnd() const { return texts_[cursor_] == '\0'; }
    /// The character at the cursor; empty at the end.
    std::string nextCharacter() const;
    /// Up to `count` bytes from the cursor on, fewer where the current text ends.
    std::string nextCharacters(std::size_t count) const;

    /// Moves past `literal` when the input goes on with it.
    bool match(std::string_view literal);
    /// The text from the start of the last match up to the cursor; nothing before the first match.
    std::optional<std::string> sinceLastMatch() const;

    /// Replaces the rest of the current text. The cursor stays.
    void write(std::string_view text);
    /// Moves to the start of the text behind the current one.
    void stepToNextText();

    std::string firstText() const { return texts_.c_str(); }

private:
    std::string texts_;
    std::size_t cursor_ = 0; ///< never beyond the end of texts_
    std::optional<std::size_t> matchStart_;
};

} // namespace tavrik
