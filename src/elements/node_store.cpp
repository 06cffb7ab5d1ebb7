#include "elements/node_store.h"

#include "platform/check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

namespace tavrik {

namespace {

// A piece of a text is a node whose first word links and whose other three hold twelve bytes.
constexpr Word morePiecesTag = 0xA0000000; ///< above the next piece
constexpr Word lastPieceTag = 0xB0000000;  ///< above the number of bytes in this piece
constexpr size_t bytesPerPiece = 12;

// A text may be held packed, which the tag of its first piece says: each of the parts that attribute lines hold most
// then takes one byte, a control character that a packed text holds for no other purpose. A sheet row's line is thus
// about half as long, since every quote of its fields stands in it as a reference. Only this file sees the packed
// bytes: the text read back is the one that was stored.
constexpr Word packedMoreTag = 0xC0000000;
constexpr Word packedLastTag = 0xD0000000;
/// The codes, and the part that each stands for.
enum PackedCode : char { Quote = 1, Apostrophe, Ampersand, LessThan, GreaterThan, IdStart, LineStart, EndOfCodes };
constexpr std::string_view packedParts[] = {"", "&quot;", "&apos;", "&amp;", "&lt;", "&gt;", "\" id=\"", "rl=\""};
static_assert(std::size(packedParts) == EndOfCodes);
constexpr std::string_view partOf(char code)
{
    return packedParts[static_cast<unsigned char>(code)];
}
/// A text longer than this is stored as it is; attribute lines are seldom so long.
constexpr size_t longestPacked = 16 * 1024;

/// What each byte of a packed text stands for: the byte itself, or a code's part. Eight bytes are copied for each, so
/// that a text is unpacked without a branch a byte.
struct Unpacked {
    std::array<char, 8> bytes{};
    std::uint8_t length = 1;
};
constexpr auto unpackedBytes = [] {
    std::array<Unpacked, 256> table{};
    for (size_t byte = 0; byte < table.size(); ++byte)
        table[byte].bytes[0] = static_cast<char>(byte);
    for (char code = Quote; code < EndOfCodes; ++code) {
        Unpacked& entry = table[static_cast<unsigned char>(code)];
        std::copy(partOf(code).begin(), partOf(code).end(), entry.bytes.begin());
        entry.length = static_cast<std::uint8_t>(partOf(code).size());
    }
    return table;
}();
constexpr size_t unpackingSlack = sizeof(Unpacked::bytes) - 1;

/// The bytes at which packing looks closer: a code, which a text to pack must not hold, and the first byte of a part.
constexpr auto packingLooks = [] {
    std::array<bool, 256> looks{};
    for (char code = Quote; code < EndOfCodes; ++code)
        looks[static_cast<unsigned char>(code)] = true;
    looks['&'] = looks['"'] = true;
    return looks;
}();

/// Fills the last three words of a free node; its first word names the next free node.
constexpr Word freeMark = 0xF0000000;
constexpr size_t initialCapacity = 0x10000;

// The free list of the node store, which is one for the run: its head and its length.
NodeId firstFree = 0;
std::size_t freeCount = 0;

Word tagOf(Word word)
{
    return word & ~indexMask;
}

bool isAllocatable(Word index)
{
    return index > storeRoot && index % wordsPerNode == 0 && index < nodeStore.size();
}

bool isFree(NodeId node)
{
    return tagOf(nodeStore[node]) == 0 && nodeStore[node + 1] == freeMark;
}

bool isPacked(TextId handle)
{
    handle &= indexMask;
    if (!isAllocatable(handle))
        return false;
    const Word tag = tagOf(nodeStore[handle]);
    return tag == packedMoreTag || tag == packedLastTag;
}

/// Calls `visit(piece, byteCount)` for each piece of a text. A handle that names no text has no pieces.
template <typename Visit>
void forEachPiece(TextId handle, Visit visit)
{
    for (NodeId piece = handle & indexMask; isAllocatable(piece);) {
        const Word link = nodeStore[piece];
        const Word tag = tagOf(link);
        if (tag == lastPieceTag || (tag == packedLastTag && piece == handle))
            visit(piece, size_t{link & indexMask});
        if (tag != morePiecesTag && (tag != packedMoreTag || piece != handle))
            return;
        visit(piece, bytesPerPiece);
        piece = link & indexMask;
    }
}

const char* pieceBytes(NodeId piece)
{
    return reinterpret_cast<const char*>(&nodeStore[piece + 1]);
}

bool isCode(char byte)
{
    return byte >= Quote && byte < EndOfCodes;
}

/// Whether `text` starts with `part`, compared here rather than by a call for each reference.
constexpr bool startsWithPart(std::string_view text, std::string_view part)
{
    if (text.size() < part.size())
        return false;
    for (size_t at = 0; at < part.size(); ++at)
        if (text[at] != part[at])
            return false;
    return true;
}

/// The code of the part at the start of `text`, or 0. A line's start is packed only at the start of the text.
char partAt(std::string_view text)
{
    PackedCode code{};
    switch (text.size() < 2 ? 0 : text[1]) {
    case 'q':
        code = Quote;
        break;
    case 'a':
        code = text.size() > 2 && text[2] == 'p' ? Apostrophe : Ampersand;
        break;
    case 'l':
        code = LessThan;
        break;
    case 'g':
        code = GreaterThan;
        break;
    case ' ':
        code = IdStart;
        break;
    default:
        return 0;
    }
    return startsWithPart(text, partOf(code)) ? code : 0;
}

using PackedBytes = std::array<char, longestPacked>;

/// Packs `text` into `out`, which has room for as many bytes as the text has; with `lineStart`, a line's start at its
/// beginning takes a byte too. Returns the packed length and whether any part was packed; nothing when the text holds
/// a code.
std::optional<std::pair<size_t, bool>> packInto(std::string_view text, char* out, bool lineStart)
{
    char* packed = out;
    bool shrunk = false;
    if (lineStart && text.starts_with(partOf(LineStart))) {
        *packed++ = LineStart;
        text.remove_prefix(partOf(LineStart).size());
        shrunk = true;
    }
    for (size_t at = 0; at < text.size();) {
        const char byte = text[at];
        if (!packingLooks[static_cast<unsigned char>(byte)]) {
            *packed++ = byte;
            ++at;
            continue;
        }
        if (isCode(byte))
            return std::nullopt;
        const char code = partAt(text.substr(at));
        *packed++ = code ? code : byte;
        at += code ? partOf(code).size() : 1;
        shrunk = shrunk || code;
    }
    return std::pair(static_cast<size_t>(packed - out), shrunk);
}

/// The length of `text` packed into `out`, or nothing when it holds a code or nothing to pack.
std::optional<size_t> pack(std::string_view text, PackedBytes& out)
{
    const bool isLine = text.starts_with(partOf(LineStart));
    if (text.size() > out.size() || (!isLine && text.find('&') == std::string_view::npos))
        return std::nullopt;
    const auto packed = packInto(text, out.data(), true);
    if (!packed || !packed->second)
        return std::nullopt;
    return packed->first;
}

TextId storeBytes(std::string_view bytes, bool packed)
{
    const TextId handle = newNode();
    NodeId piece = handle;
    for (; bytes.size() > bytesPerPiece; bytes.remove_prefix(bytesPerPiece)) {
        const NodeId next = newNode();
        nodeStore[piece] = (piece == handle && packed ? packedMoreTag : morePiecesTag) | next;
        std::memcpy(&nodeStore[piece + 1], bytes.data(), bytesPerPiece);
        piece = next;
    }
    nodeStore[piece] = (piece == handle && packed ? packedLastTag : lastPieceTag) | static_cast<Word>(bytes.size());
    bytes.copy(reinterpret_cast<char*>(&nodeStore[piece + 1]), bytes.size());
    return handle;
}

/// The stored bytes of a packed text, in one piece; never more than a packed text holds.
std::string_view packedBytes(TextId handle, PackedBytes& bytes)
{
    size_t length = 0;
    forEachPiece(handle, [&](NodeId piece, size_t count) {
        std::memcpy(bytes.data() + length, pieceBytes(piece), std::min(count, bytes.size() - length));
        length += std::min(count, bytes.size() - length);
    });
    return {bytes.data(), length};
}

size_t unpackedSize(std::string_view packed)
{
    size_t length = 0;
    for (const char byte : packed)
        length += unpackedBytes[static_cast<unsigned char>(byte)].length;
    return length;
}

} // namespace

void initNodeStore()
{
    nodeStore = std::vector<Word>(storeRoot + wordsPerNode);
    nodeStore.reserve(initialCapacity);
    firstFree = 0;
    freeCount = 0;
}

NodeId newNode()
{
    if (const NodeId node = firstFree) {
        firstFree = nodeStore[node];
        --freeCount;
        std::memset(&nodeStore[node], 0, wordsPerNode * sizeof(Word));
        return node;
    }
    const size_t node = nodeStore.size();
    check(node <= indexMask, "the node store has room");
    nodeStore.resize(node + wordsPerNode);
    return static_cast<NodeId>(node);
}

void freeNode(NodeId node)
{
    node &= indexMask;
    if (!isAllocatable(node) || isFree(node))
        return;
    Word* words = &nodeStore[node];
    words[0] = firstFree;
    words[1] = words[2] = words[3] = freeMark;
    firstFree = node;
    ++freeCount;
}

std::size_t freeWordCount()
{
    return freeCount * wordsPerNode;
}

void reserveWords(std::size_t words)
{
    const std::size_t needed = nodeStore.size() + words - std::min(words, freeWordCount());
    if (needed > nodeStore.capacity())
        nodeStore.reserve(std::min<std::size_t>(std::max(needed, 2 * nodeStore.capacity()), indexMask + 1));
}

bool isNode(Word index)
{
    return isAllocatable(index) && tagOf(nodeStore[index]) == 0 && !isFree(index);
}

TextId storeText(std::string_view text)
{
    PackedBytes packed;
    if (const auto length = pack(text, packed))
        return storeBytes(std::string_view(packed.data(), *length), true);
    return storeBytes(text, false);
}

bool appendPacked(std::string& packed, std::string_view part)
{
    const size_t start = packed.size();
    packed.resize(start + part.size());
    const auto length = packInto(part, packed.data() + start, start == 0);
    packed.resize(length ? start + length->first : start);
    return length.has_value();
}

TextId storePacked(std::string_view packed)
{
    // A line starts with a code, and most are short enough to be held packed whatever their codes stand for.
    constexpr size_t longestPart = std::ranges::max(packedParts, {}, &std::string_view::size).size();
    if (!std::any_of(packed.begin(), packed.end(), isCode))
        return storeBytes(packed, false); // nothing in it was packed
    const size_t length = packed.size() * longestPart <= longestPacked ? 0 : unpackedSize(packed);
    if (length <= longestPacked)
        return storeBytes(packed, true);
    std::string text;
    text.reserve(length);
    for (const char byte : packed) {
        const Unpacked& unpacked = unpackedBytes[static_cast<unsigned char>(byte)];
        text.append(unpacked.bytes.data(), unpacked.length);
    }
    return storeBytes(text, false);
}

std::string textOf(TextId handle)
{
    std::string text;
    fetchText(handle, text);
    return text;
}

void fetchText(TextId handle, std::string& text)
{
    if (!isPacked(handle)) {
        text.resize(textLength(handle));
        char* out = text.data();
        forEachPiece(handle, [&out](NodeId piece, size_t count) {
            std::memcpy(out, pieceBytes(piece), count);
            out += count;
        });
        return;
    }
    PackedBytes bytes;
    const std::string_view packed = packedBytes(handle, bytes);
    const size_t length = unpackedSize(packed);
    text.resize(length + unpackingSlack);
    char* out = text.data();
    for (const char byte : packed) {
        const Unpacked& unpacked = unpackedBytes[static_cast<unsigned char>(byte)];
        std::memcpy(out, unpacked.bytes.data(), unpacked.bytes.size());
        out += unpacked.length;
    }
    text.resize(length);
}

size_t textLength(TextId handle)
{
    if (isPacked(handle)) {
        PackedBytes bytes;
        return unpackedSize(packedBytes(handle, bytes));
    }
    size_t length = 0;
    forEachPiece(handle, [&length](NodeId, size_t count) { length += count; });
    return length;
}

void freeText(TextId handle)
{
    forEachPiece(handle, [](NodeId piece, size_t) { freeNode(piece); });
}

void replaceText(TextId& handle, std::string_view text)
{
    freeText(handle);
    handle = text.empty() ? 0 : storeText(text);
}

} // namespace tavrik
