#pragma once

#include <string_view>

namespace tavrik {

/// Follows the string literals of Python text.
class QuoteTracker {
public:
    bool inString() const { return !closer_.empty(); }
    bool inDoubleQuotes() const { return closer_.starts_with('"'); }

    /// Takes the next character off `text`, or the next escape or quote as a whole.
    std::string_view take(std::string_view& text)
    {
        const std::string_view piece = text.substr(0, pieceLength(text));
        text.remove_prefix(piece.size());
        if (piece == closer_ || (piece == "\n" && closer_.size() == 1))
            closer_ = {};
        else if (!inString() && isQuote(piece.front()))
            closer_ = piece;
        return piece;
    }

private:
    static bool isQuote(char c) { return c == '\'' || c == '"'; }

    std::size_t pieceLength(std::string_view text) const
    {
        if (text.starts_with('\\'))
            return 2;
        if (inString())
            return text.starts_with(closer_) ? closer_.size() : 1;
        return text.starts_with("'''") || text.starts_with(R"(""")") ? 3 : 1;
    }

    std::string_view closer_; ///< points into the text that is being read
};

} // namespace tavrik
