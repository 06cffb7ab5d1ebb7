#pragma once

#include <optional>
#include <string_view>

namespace tavrik {

struct RtfToken {
    enum class Type {
        End,
        Open,
        Close,
        Word, ///< a control word, or a control symbol such as `\~`
        Byte, ///< `\'hh`, with the byte as its number
        Text,
        Binary, ///< the bytes after `\binN`
    };

    Type type = Type::End;
    std::string_view text;
    std::optional<int> number;
};

/// Cuts RTF into tokens. Raw line ends mean nothing in RTF and are passed over.
class RtfTokenizer {
public:
    explicit RtfTokenizer(std::string_view rtf) : rtf_(rtf) {}

    RtfToken next();

    /// Passes over the rest of the current group, its closing brace included.
    void skipGroup();

    std::size_t offset() const { return at_; }
    std::string_view textSince(std::size_t start) const { return rtf_.substr(start, at_ - start); }

private:
    RtfToken control();
    RtfToken controlWord();
    std::string_view take(std::size_t count);

    std::string_view rtf_;
    std::size_t at_ = 0;
};

} // namespace tavrik
