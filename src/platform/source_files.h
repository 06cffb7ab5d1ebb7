#pragma once

// Sources as Python reads them: in the encoding that a coding line in their first two lines names, in UTF-8 after a
// byte-order mark, and otherwise in UTF-8.

#include "platform/codecs.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

/// The comment that a coding line is: "#" in Python, "--" in SQL.
enum class SourceComment { Hash, DoubleDash };

struct SourceEncoding {
    std::string codec = "utf_8"; ///< Python's name of the codec
    bool byteOrderMark = false;
    bool guessed = false;       ///< bytes that are no UTF-8 and name no encoding, read as Windows-1252
    std::string name = "UTF-8"; ///< as messages name it: as the coding line has it, or the guess
};

struct SourceFile {
    std::string text;
    SourceEncoding encoding;
    /// Empty when the file is read as Python reads it; otherwise why not, and how it is read.
    std::string doubt;
};

SourceFile decodeSource(std::string_view bytes, SourceComment comment = SourceComment::Hash);
/// The same, taking the bytes over where they already are the text (UTF-8 that names no encoding), so that a large
/// file is not held twice.
SourceFile decodeSource(std::string&& bytes, SourceComment comment = SourceComment::Hash);

/// The text as bytes of its encoding, the byte-order mark first where it had one.
Encoded encodeSource(std::string_view text, const SourceEncoding& encoding);

/// Where the name of the text's coding line stands, as a byte offset and length; nothing when it has none.
struct CodingName {
    std::size_t start = 0;
    std::size_t length = 0;
};
std::optional<CodingName> findCodingName(std::string_view text, SourceComment comment = SourceComment::Hash);

/// The encoding that Python reads the text in by its own coding line: the codec it names, in UTF-8 without one. A
/// text read from a file keeps that file's byte-order mark, and a guess that still holds.
SourceEncoding encodingOfText(std::string_view text, const SourceEncoding& read,
                              SourceComment comment = SourceComment::Hash);

} // namespace tavrik
