#include "data/sio_format.h"

#include "platform/scope.h"
#include "platform/text.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace tavrik {
namespace {

constexpr char separator = '\xA7';
constexpr std::string_view magic = "SIO";
constexpr std::string_view memberWord = "transfer";
constexpr std::string_view endWord = "report";
constexpr std::size_t shortestPath = 2;

struct KindWord {
    std::string_view word;
    SioKind kind;
};

constexpr KindWord kindWords[] = {
    {"PAD", SioKind::Pad},       {"sheet", SioKind::Sheet}, {"venue", SioKind::Venue},
    {"report", SioKind::Report}, {"guide", SioKind::Guide},
};

/// Cuts the text up to the next separator off `rest`. The same byte inside a UTF-8 character separates nothing.
std::optional<std::string_view> takePart(std::string_view& rest)
{
    for (std::size_t i = 0; i < rest.size(); i += std::max<std::size_t>(1, utf8SequenceLength(rest, i))) {
        if (rest[i] == separator) {
            const std::string_view part = rest.substr(0, i);
            rest.remove_prefix(i + 1);
            return part;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> parseSize(std::string_view digits)
{
    std::size_t size = 0;
    const char* const last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(digits.data(), last, size);
    return error == std::errc{} && end == last ? std::optional(size) : std::nullopt;
}

} // namespace

SioEntry parseSioEntry(std::string_view entry)
{
    constexpr std::string_view quotesAndBlanks = "' ";
    const std::string text = decodeText(std::string(entry));
    std::vector<std::string_view> parts = split(text, ';');
    parts.resize(3);

    SioEntry parsed;
    parsed.path = parts[0];
    parsed.folder = trim(parts[1], quotesAndBlanks);
    const std::string_view kind = trim(parts[2], quotesAndBlanks);
    for (const KindWord& known : kindWords) {
        if (kind.starts_with(known.word)) {
            parsed.kind = known.kind;
            parsed.argument = kind.substr(known.word.size());
        }
    }
    return parsed;
}

void appendSioRecord(std::string& package, std::string_view entry, std::string_view data)
{
    package.append(memberWord).push_back(separator);
    package.append(std::to_string(data.size())).push_back(separator);
    package.append(entry).push_back(separator);
    package.append(data);
}

std::optional<int> sioVersionOf(std::string_view package)
{
    if (!package.starts_with(magic) || !contains(package, ";"))
        return std::nullopt;
    return leadingInt(package.substr(magic.size()));
}

std::optional<SioContents> parseSioRecords(std::string_view package)
{
    SioContents contents;
    for (std::string_view rest = package.substr(package.find(';') + 1); !rest.empty();) {
        const auto word = takePart(rest);
        if (word == endWord)
            break;
        const auto size = parseSize(takePart(rest).value_or(""));
        const auto entry = takePart(rest);
        if (!word || !size || !entry || *size > rest.size())
            return std::nullopt;

        const SioMember member{parseSioEntry(*entry), rest.substr(0, *size)};
        rest.remove_prefix(*size);
        if (word != memberWord)
            continue;
        if (member.entry.path.size() < shortestPath)
            break;
        contents.members.push_back(member);
        if (member.entry.endsLoad()) {
            contents.moreAfterEnd = !rest.empty();
            break;
        }
    }
    return contents;
}

std::optional<std::string> deflateSio(std::string_view package)
{
    uLongf size = compressBound(package.size());
    std::string file(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(file.data()), &size, reinterpret_cast<const Bytef*>(package.data()),
                 package.size()) != Z_OK)
        return std::nullopt;
    file.resize(size);
    return file;
}

std::optional<std::string> inflateSio(std::string_view file)
{
    z_stream stream{};
    if (file.size() > maxSioBytes || inflateInit(&stream) != Z_OK)
        return std::nullopt;
    const ScopeExit release([&] { inflateEnd(&stream); });
    stream.next_in = reinterpret_cast<const Bytef*>(file.data());
    stream.avail_in = static_cast<uInt>(file.size());

    // Text expands to two or three times its size: the bytes go straight into room for three, which grows as needed.
    std::string package(std::clamp<std::size_t>(3 * file.size(), 64 * 1024, maxSioBytes + 1), '\0');
    std::size_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (produced == package.size()) {
            if (package.size() > maxSioBytes)
                return std::nullopt;
            package.resize(std::min(2 * package.size(), maxSioBytes + 1));
        }
        const std::size_t room = std::min<std::size_t>(package.size() - produced, std::numeric_limits<uInt>::max());
        stream.next_out = reinterpret_cast<Bytef*>(package.data() + produced);
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
    }
    if (status != Z_STREAM_END || produced > maxSioBytes)
        return std::nullopt;
    package.resize(produced);
    return package;
}

} // namespace tavrik
