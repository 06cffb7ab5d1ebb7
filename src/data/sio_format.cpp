/*
 * Builds packages in memory by appending records and compressing the result, and takes them apart
 * by expanding the stream and walking its records by their sizes. The blocking and the threaded
 * expansion share one `Inflater` loop, which stops one byte past the limit at the latest. The
 * threaded one publishes a count of finished bytes under a mutex, so readers look at the buffer
 * without copying it. Member data are views into the expanded package, which must outlive them.
 */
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
constexpr std::string_view memberWord = sioMemberWord;
constexpr std::string_view endWord = sioEndWord;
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
    // In UTF-8 "§" is C2 A7, so a path that holds it is stepped over as one character. The step is
    // at least 1 so that the loop always advances.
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
    // "12x" fails because `end` stops short of `last`; empty, negative and overflowing numbers
    // fail through `error`.
    return error == std::errc{} && end == last ? std::optional(size) : std::nullopt;
}

} // namespace

SioEntry parseSioEntry(std::string_view entry)
{
    constexpr std::string_view quotesAndBlanks = "' ";
    const std::string text = decodeText(std::string(entry));
    std::vector<std::string_view> parts = split(text, ';');
    // Missing parts become empty and surplus ones are dropped, so "a.csv" alone gives a File with
    // no folder.
    parts.resize(3);

    SioEntry parsed;
    parsed.path = parts[0];
    parsed.folder = trim(parts[1], quotesAndBlanks);
    const std::string_view kind = trim(parts[2], quotesAndBlanks);
    for (const KindWord& known : kindWords) {
        // What follows the word is its argument: "PAD3" gives Pad and "3". No word begins another,
        // so the order of the table does not matter.
        if (kind.starts_with(known.word)) {
            parsed.kind = known.kind;
            parsed.argument = kind.substr(known.word.size());
        }
    }
    return parsed;
}

// Data are later taken by their size and not searched, so they may hold the separator. Entry
// "a.csv;;sheet" with data "1,2" becomes transfer§3§a.csv;;sheet§1,2.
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

std::optional<SioRecordHead> takeSioRecordHead(std::string_view& rest)
{
    // The cuts are made on a copy, so a caller that follows a growing package can try again from
    // the same place.
    std::string_view after = rest;
    const auto word = takePart(after);
    const auto size = word ? takePart(after) : std::nullopt;
    const auto entry = size ? takePart(after) : std::nullopt;
    const auto bytes = size ? parseSize(*size) : std::nullopt;
    if (!entry || !bytes)
        return std::nullopt;
    rest = after;
    return SioRecordHead{*word, *bytes, *entry};
}

std::optional<SioContents> parseSioRecords(std::string_view package)
{
    SioContents contents;
    // Without a ';' `find` gives npos, and adding 1 wraps to 0: the walk then starts at the first
    // byte.
    for (std::string_view rest = package.substr(package.find(';') + 1); !rest.empty();) {
        const auto word = takePart(rest);
        // Tested before the size and entry are demanded, since the end word may stand without
        // them.
        if (word == endWord)
            break;
        const auto size = parseSize(takePart(rest).value_or(""));
        const auto entry = takePart(rest);
        // The size must fit in what is left, or `remove_prefix` below would run past the end.
        if (!word || !size || !entry || *size > rest.size())
            return std::nullopt;

        const SioMember member{parseSioEntry(*entry), rest.substr(0, *size)};
        rest.remove_prefix(*size);
        // Records with an unknown word are skipped by their size, not treated as damage.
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
    // `compressBound` gives the worst case; `compress` then sets `size` to the length really used.
    uLongf size = compressBound(package.size());
    std::string file(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(file.data()), &size, reinterpret_cast<const Bytef*>(package.data()),
                 package.size()) != Z_OK)
        return std::nullopt;
    file.resize(size);
    return file;
}

namespace {

/// One zlib stream, expanded a step at a time into room that the caller gives.
class Inflater {
public:
    explicit Inflater(std::string_view file)
    {
        // The size limit also keeps the narrowing to `uInt` below from losing bits.
        isReady_ = file.size() <= maxSioBytes && inflateInit(&stream_) == Z_OK;
        stream_.next_in = reinterpret_cast<const Bytef*>(file.data());
        stream_.avail_in = static_cast<uInt>(file.size());
    }
    ~Inflater()
    {
        if (isReady_)
            inflateEnd(&stream_);
    }
    // zlib's inner state belongs to this one `z_stream`; a copy would end it twice.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    /// Expands into `room` bytes at `out` and gives how many came; `status` then says whether more may.
    std::size_t step(char* out, std::size_t room)
    {
        room = std::min<std::size_t>(room, std::numeric_limits<uInt>::max());
        stream_.next_out = reinterpret_cast<Bytef*>(out);
        stream_.avail_out = static_cast<uInt>(room);
        status_ = isReady_ ? inflate(&stream_, Z_NO_FLUSH) : Z_STREAM_ERROR;
        return room - stream_.avail_out;
    }
    // True before the first step. A stream cut short ends the loop as well, because `inflate`
    // gives Z_BUF_ERROR once it can make no progress.
    bool mayGoOn() const { return status_ == Z_OK; }
    bool hasEnded() const { return status_ == Z_STREAM_END; }

private:
    z_stream stream_{};
    bool isReady_ = false;
    int status_ = Z_OK;
};

} // namespace

std::optional<std::string> inflateSio(std::string_view file)
{
    Inflater inflater(file);
    // Text expands to two or three times its size: the bytes go straight into room for three, which grows as needed.
    std::string package(std::clamp<std::size_t>(3 * file.size(), 64 * 1024, maxSioBytes + 1), '\0');
    std::size_t produced = 0;
    while (inflater.mayGoOn()) {
        if (produced == package.size()) {
            // Room for 1 MB of input grows 3, 6, 12 and so on to 384 MB, then to the limit plus
            // one byte. Filling that last byte proves the package too large.
            if (package.size() > maxSioBytes)
                return std::nullopt;
            package.resize(std::min(2 * package.size(), maxSioBytes + 1));
        }
        produced += inflater.step(package.data() + produced, package.size() - produced);
    }
    if (!inflater.hasEnded() || produced > maxSioBytes)
        return std::nullopt;
    package.resize(produced);
    return package;
}

SioExpansion::SioExpansion(std::string file)
    : file_(std::move(file)), bytes_(std::make_unique_for_overwrite<char[]>(maxSioBytes + 1)),
      thread_([this] { expand(); })
{
}

SioExpansion::~SioExpansion()
{
    // Checked between steps, so the join waits for one step at most.
    stopping_ = true;
    thread_.join();
}

void SioExpansion::expand()
{
    // Steps of this size let a reader follow closely, and cost little in locking.
    constexpr std::size_t stepBytes = 1 << 20;
    Inflater inflater(file_);
    std::size_t produced = 0;
    while (inflater.mayGoOn() && produced <= maxSioBytes && !stopping_) {
        // The loop condition leaves at least one byte of room, and the minimum keeps the write
        // inside the buffer.
        produced += inflater.step(bytes_.get() + produced, std::min(stepBytes, maxSioBytes + 1 - produced));
        // The bytes are written before the lock is taken: readers go no further than `expanded_`,
        // which does not cover them yet.
        const std::lock_guard lock(mutex_);
        expanded_ = produced;
        grown_.notify_all();
    }
    const bool isWhole = inflater.hasEnded() && produced <= maxSioBytes;
    // Frees the compressed bytes early; the inflater reads from them until its last step.
    std::string().swap(file_);
    const std::lock_guard lock(mutex_);
    isWhole_ = isWhole;
    grown_.notify_all();
}

std::string_view SioExpansion::waitBeyond(std::size_t known) const
{
    std::unique_lock lock(mutex_);
    // Tests that `isWhole_` is set, not that it is true, so a failed expansion wakes the reader
    // too. A result no longer than `known` means that nothing more will come.
    grown_.wait(lock, [&] { return expanded_ > known || isWhole_; });
    return {bytes_.get(), expanded_};
}

std::optional<std::string_view> SioExpansion::whole() const
{
    std::unique_lock lock(mutex_);
    grown_.wait(lock, [&] { return isWhole_.has_value(); });
    return *isWhole_ ? std::optional(std::string_view(bytes_.get(), expanded_)) : std::nullopt;
}

} // namespace tavrik
