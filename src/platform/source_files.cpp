/*
 * Turns the bytes of a source file into UTF-8 text and back, by Python's rules for coding lines.
 * Reading tries the wide byte-order marks first, then the coding line, and ends in a guess between
 * UTF-8 and Windows-1252, with a doubt in words wherever Python would object or the name and the
 * bytes disagree. What was read is kept as an encoding beside the text. For saving, the encoding
 * is worked out again from the edited text, since its coding line may have changed, and the text
 * is then encoded by the result.
 */
#include "platform/source_files.h"

#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace tavrik {

namespace {

constexpr std::string_view guessedName = "Windows-1252";

/// UTF-32's little-endian mark begins with UTF-16's, and is looked for first.
struct WideForm {
    std::string_view mark;
    // Also the key by which isWide and byteOrderMarkOf find the form again.
    std::string_view codec;
    std::string_view name;
};
constexpr WideForm wideForms[] = {{utf32LittleEndianMark, "utf_32_le", "UTF-32"},
                                  {utf32BigEndianMark, "utf_32_be", "UTF-32"},
                                  {utf16LittleEndianMark, "utf_16_le", "UTF-16"},
                                  {utf16BigEndianMark, "utf_16_be", "UTF-16"}};

bool isWide(std::string_view codec)
{
    return std::ranges::any_of(wideForms, [codec](const WideForm& form) { return form.codec == codec; });
}

// Any codec outside the table gets UTF-8's mark, also the guessed Windows-1252, so a mark found on
// reading goes back as it was.
std::string_view byteOrderMarkOf(std::string_view codec)
{
    for (const WideForm& form : wideForms)
        if (form.codec == codec)
            return form.mark;
    return utf8ByteOrderMark;
}

/// A source in UTF-16 or UTF-32 after its byte-order mark, which Python does not read at all: shown and saved back
/// as it is.
std::optional<SourceFile> wideSource(std::string_view bytes)
{
    for (const WideForm& form : wideForms) {
        if (!bytes.starts_with(form.mark))
            continue;
        // Bytes that do not decode send decodeSource on to the coding line and the guess, as if
        // there were no wide mark.
        auto text = decodeWith(form.codec, bytes.substr(form.mark.size()));
        if (!text)
            return std::nullopt;
        return SourceFile{std::move(*text),
                          {std::string(form.codec), true, false, std::string(form.name)},
                          fmt::format("is written in {0}, which Python does not read: python3 refuses to run the file "
                                      "as it stands. The Pad shows it and saves it back in {0}, and runs the text it "
                                      "shows.",
                                      form.name)};
    }
    return std::nullopt;
}

bool isLineBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\f';
}

bool isNameCharacter(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '-' || c == '.';
}

/// Python's rule: blanks, the comment, any text, then "coding" with ":" or "=", blanks and the name.
std::optional<CodingName> codingName(std::string_view line, SourceComment comment)
{
    // The comment must open the line: "x = 1  # coding: koi8-r" names nothing.
    std::size_t position = 0;
    while (position < line.size() && isLineBlank(line[position]))
        ++position;
    const std::string_view mark = comment == SourceComment::Hash ? "#" : "--";
    if (line.substr(position, mark.size()) != mark)
        return std::nullopt;
    // A "coding" without ":" or "=" right after it is passed over, so "# encoding, coding: koi8-r"
    // is still found by its second one. The word may also end a longer one, as in
    // "fileencoding=utf-8".
    for (std::size_t word = line.find("coding", position); word != std::string_view::npos;
         word = line.find("coding", word + 1)) {
        // Past the six letters of "coding". In "# -*- coding: utf-8 -*-" the word is at 6, the
        // colon at 12 and the name at 14, which gives start 14 and length 5.
        std::size_t start = word + 6;
        if (start >= line.size() || (line[start] != ':' && line[start] != '='))
            continue;
        ++start;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
            ++start;
        std::size_t end = start;
        while (end < line.size() && isNameCharacter(static_cast<unsigned char>(line[end])))
            ++end;
        if (end > start)
            return CodingName{start, end - start};
    }
    return std::nullopt;
}

/// A line that leaves room for a coding line after it: blank, or a comment.
bool isBlankOrComment(std::string_view line, SourceComment comment)
{
    std::size_t position = 0;
    while (position < line.size() && isLineBlank(line[position]))
        ++position;
    const std::string_view rest = line.substr(position);
    return rest.empty() || isLineEnd(rest[0]) || rest.starts_with(comment == SourceComment::Hash ? "#" : "--");
}

/// As Python's reader takes the name: the UTF-8 and Latin-1 spellings are made one.
std::string normalName(std::string_view name)
{
    // Twelve characters are just enough for "iso-latin-1-", the longest beginning looked for.
    // "UTF_8-sig" becomes "utf-8-sig" and so "utf-8"; a name that fits none of them is returned as
    // written, in its own case.
    const std::string start = replaceAll(toLower(name.substr(0, 12)), "_", "-");
    if (start == "utf-8" || start.starts_with("utf-8-"))
        return "utf-8";
    for (const std::string_view latin : {"latin-1", "iso-8859-1", "iso-latin-1"}) {
        if (start == latin || start.starts_with(std::string(latin) + "-"))
            return "iso-8859-1";
    }
    return std::string(name);
}

SourceFile guessed(std::string_view bytes, bool marked, std::string doubt)
{
    SourceFile file;
    // Valid UTF-8 is kept as UTF-8 even when the coding line was no use, and the caller's doubt
    // stays with it. Only other bytes are read as Windows-1252, and the reason for that is added
    // to the doubt.
    if (isValidUtf8(bytes)) {
        file.text = std::string(bytes);
        file.encoding.byteOrderMark = marked;
    } else {
        file.text = fromWindows1252(bytes);
        file.encoding = {"cp1252", marked, true, std::string(guessedName)};
        const std::string guess =
            "it is read as Windows-1252, a guess. python3 refuses to run the file as it stands: Python reads a file "
            "that is not UTF-8 only by its coding line.";
        doubt = doubt.empty() ? "is not UTF-8, and names no encoding in a coding line: " + guess
                              : doubt + " It is not UTF-8 either: " + guess;
    }
    file.doubt = std::move(doubt);
    return file;
}

} // namespace

/// In the first line, or in the second after a blank or comment line.
std::optional<CodingName> findCodingName(std::string_view text, SourceComment comment)
{
    const std::size_t firstEnd = text.find('\n');
    const std::string_view first = text.substr(0, firstEnd);
    if (const auto name = codingName(first, comment))
        return name;
    if (firstEnd == std::string_view::npos || !isBlankOrComment(first, comment))
        return std::nullopt;
    // Without a second "\n" the length is far too large, and substr cuts it at the end of the
    // text.
    const std::string_view second = text.substr(firstEnd + 1, text.find('\n', firstEnd + 1) - firstEnd - 1);
    auto name = codingName(second, comment);
    // The name was found within the second line, and callers need its place in the whole text.
    // After "#!/usr/bin/python3", 18 characters long, the second line begins at 19, so a name at
    // 10 in it is at 29.
    if (name)
        name->start += firstEnd + 1;
    return name;
}

SourceFile decodeSource(std::string_view bytes, SourceComment comment)
{
    if (auto wide = wideSource(bytes))
        return std::move(*wide);
    // The mark goes before the search, since the first line would otherwise not begin with its
    // comment. The span found below therefore counts from after the mark.
    const bool marked = bytes.starts_with(utf8ByteOrderMark);
    if (marked)
        bytes.remove_prefix(utf8ByteOrderMark.size());
    const auto span = findCodingName(bytes, comment);
    if (!span)
        return guessed(bytes, marked, {});
    const std::string written(bytes.substr(span->start, span->length));
    const std::string name = normalName(written);
    const auto codec = codecName(name);
    if (!codec)
        return guessed(bytes, marked, "names the encoding \"" + written + "\", which Python does not know.");
    if (marked && *codec != "utf_8") {
        const std::string_view refused =
            comment == SourceComment::Hash ? ": python3 refuses to run the file as it stands." : ".";
        // The promise about saving is kept by encodingOfText, which follows the coding line and
        // drops the mark for a codec other than UTF-8; the two must change together.
        return guessed(bytes, marked,
                       fmt::format("names the encoding \"{}\", but begins with the byte-order mark of UTF-8{} Saved "
                                   "after an edit, it is written in {}, without the mark.",
                                   written, refused, written));
    }
    auto text = decodeWith(*codec, bytes);
    if (!text)
        return guessed(bytes, marked, "names the encoding \"" + written + "\", but is not written in it.");
    // The codec is the spelling for decoding, while the name stays as the file writes it.
    return {std::move(*text), {*codec, marked, false, written}, {}};
}

SourceFile decodeSource(std::string&& bytes, SourceComment comment)
{
    const auto span = findCodingName(bytes, comment);
    const bool isUtf8 = !span || codecName(normalName(std::string_view(bytes).substr(span->start, span->length))) ==
                                     std::optional<std::string>("utf_8");
    // The common case moves the bytes into the result without a copy. UTF-16 and UTF-32 cannot
    // slip through, as their marks hold the bytes FE and FF, which UTF-8 never has.
    if (isUtf8 && !bytes.starts_with(utf8ByteOrderMark) && isValidUtf8(bytes))
        return {std::move(bytes), {}, {}};
    return decodeSource(std::string_view(bytes), comment);
}

Encoded encodeSource(std::string_view text, const SourceEncoding& encoding)
{
    Encoded encoded;
    // A guessed file was read by fromWindows1252, so it goes back by that routine's counterpart
    // and not by a codec.
    if (encoding.guessed) {
        encoded.bytes = toWindows1252(text);
        if (!encoded.bytes) {
            // Runs only after a failure, to name the first character that does not fit: for "a→b"
            // that is the arrow.
            for (const char32_t character : toCodePoints(text)) {
                if (!toWindows1252(fromCodePoints(std::u32string(1, character)))) {
                    encoded.missing = character;
                    break;
                }
            }
        }
    } else {
        encoded = encodeWith(encoding.codec, text);
    }
    // A failed encoding has no bytes to put the mark before.
    if (encoded.bytes && encoding.byteOrderMark)
        encoded.bytes->insert(0, byteOrderMarkOf(encoding.codec));
    return encoded;
}

SourceEncoding encodingOfText(std::string_view text, const SourceEncoding& read, SourceComment comment)
{
    // A coding line counts for nothing in UTF-16, which Python does not read.
    if (isWide(read.codec))
        return read;
    const auto span = findCodingName(text, comment);
    // With the coding line gone, a file once read as KOI8-R is saved as UTF-8, which is how Python
    // would read it. A guessed file stays Windows-1252, so that saving does not change its
    // encoding unasked.
    if (!span)
        return read.guessed ? read : SourceEncoding{.byteOrderMark = read.byteOrderMark};
    const std::string written(text.substr(span->start, span->length));
    const auto codec = codecName(normalName(written));
    if (!codec)
        return read.guessed ? read : SourceEncoding{.byteOrderMark = read.byteOrderMark};
    // A known name in the text wins over what was read, even over a guess. The mark survives only
    // beside UTF-8, as it contradicts any other name.
    return {*codec, read.byteOrderMark && *codec == "utf_8", false, written};
}

} // namespace tavrik
