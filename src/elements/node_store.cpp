#include "elements/node_store.h"

#include "platform/check.h"

#include <cstring>

namespace tavrik {

namespace {

// A piece of a text is a node whose first word links and whose other three hold twelve bytes.
constexpr Word morePiecesTag = 0xA0000000; ///< above the next piece
constexpr Word lastPieceTag = 0xB0000000;  ///< above the number of bytes in this piece
constexpr size_t bytesPerPiece = 12;

/// Fills the last three words of a free node; its first word names the next free node.
constexpr Word freeMark = 0xF0000000;
constexpr size_t initialCapacity = 0x10000;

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

/// Calls `visit(piece, byteCount)` for each piece of a text. A handle that names no text has no pieces.
template <typename Visit>
void forEachPiece(TextId handle, Visit visit)
{
    for (NodeId piece = handle & indexMask; isAllocatable(piece);) {
        const Word link = nodeStore[piece];
        if (tagOf(link) == lastPieceTag)
            visit(piece, size_t{link & indexMask});
        if (tagOf(link) != morePiecesTag)
            return;
        visit(piece, bytesPerPiece);
        piece = link & indexMask;
    }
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

bool isNode(Word index)
{
    return isAllocatable(index) && tagOf(nodeStore[index]) == 0 && !isFree(index);
}

TextId storeText(std::string_view text)
{
    const TextId handle = newNode();
    NodeId piece = handle;
    for (; text.size() > bytesPerPiece; text.remove_prefix(bytesPerPiece)) {
        const NodeId next = newNode();
        nodeStore[piece] = morePiecesTag | next;
        std::memcpy(&nodeStore[piece + 1], text.data(), bytesPerPiece);
        piece = next;
    }
    nodeStore[piece] = lastPieceTag | static_cast<Word>(text.size());
    text.copy(reinterpret_cast<char*>(&nodeStore[piece + 1]), text.size());
    return handle;
}

std::string textOf(TextId handle)
{
    std::string text;
    fetchText(handle, text);
    return text;
}

void fetchText(TextId handle, std::string& text)
{
    text.resize(textLength(handle));
    char* out = text.data();
    forEachPiece(handle, [&out](NodeId piece, size_t count) {
        std::memcpy(out, &nodeStore[piece + 1], count);
        out += count;
    });
}

size_t textLength(TextId handle)
{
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
