#pragma once

// Cuts a script into top-level statements and rewrites the calls of the extension module.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

struct ScannedStatement {
    std::string text;    ///< without comments, rewritten, ending in a line feed
    bool pauses = false; ///< it calls `tr.gen` or `tr.run`, whose operations must run before the script goes on
};

/// A statement goes on over a line end when the next line is indented or begins another clause, inside brackets or a
/// triple-quoted string, after a backslash and after a decorator. Otherwise, and so at an empty line, it ends.
class StatementScanner {
public:
    explicit StatementScanner(std::string_view script) : script_(script) {}

    /// The next statement; nothing at the end. A block in three double quotes that stands alone is a comment.
    std::optional<ScannedStatement> next();

    /// The number of bytes taken, the last statement's line end included.
    std::size_t position() const { return position_; }
    bool atEnd() const { return position_ == script_.size(); }

private:
    std::string_view rest() const { return script_.substr(position_); }
    char before() const { return position_ > 0 ? script_[position_ - 1] : ' '; }
    void copy(std::size_t length);
    void scanStatement();
    bool continuesAfterLineEnd();
    void copyString();
    void copyCodeChar();
    bool rewriteCall();
    void quoteArguments(int count, std::string_view wordEnds);
    void quoteArg(std::string_view wordEnds);

    std::string_view script_;
    std::size_t position_ = 0;
    ScannedStatement statement_;
    int depth_ = 0;             ///< open brackets
    std::size_t lineStart_ = 0; ///< where the current logical line begins in the statement
};

/// The text without its leading line feeds and the bodies of its comments.
std::string withoutComments(std::string_view text);

/// A letter, digit or '_'; every character beyond ASCII counts as a letter.
bool isPythonNameChar(char c);

} // namespace tavrik
