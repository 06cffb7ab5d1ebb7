#pragma once

#include "elements/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

// The node store is one growable array of words that holds every document tree and every long text. Four words
// make a node. Trees are read through elements/tree.h; the raw words are for the store's own routines.

constexpr Word wordsPerNode = 4;
/// The low 28 bits of a word are an index; the top four are a tag or a NodeKind.
constexpr Word indexMask = 0x0FFFFFFF;
constexpr int tagShift = 28;

/// The root entries of all documents are the younger siblings of this node.
constexpr NodeId storeRoot = 4;

inline std::vector<Word> nodeStore(storeRoot + wordsPerNode);

/// Starts an empty store. Every node and text handle given out before becomes invalid.
void initNodeStore();

/// A node whose four words are 0.
NodeId newNode();
void freeNode(NodeId node);
/// The words of the nodes that `newNode` hands out again before the store grows.
std::size_t freeWordCount();
/// Makes room for at least `words` more words beyond the free nodes at once, so that a large read moves the store,
/// with every document in it, once rather than at each doubling on its way.
void reserveWords(std::size_t words);

/// Whether a number from outside (a link, a stored value) names a node that is in use and is no piece of a text.
bool isNode(Word index);

/// A word of the store, 0 beyond its end. The tag bits of the index are ignored.
inline Word getWord(Word index)
{
    index &= indexMask;
    return index < nodeStore.size() ? nodeStore[index] : 0;
}

/// Writes a word. The null node and indexes beyond the end take no writes.
inline void putWord(Word index, Word value)
{
    index &= indexMask;
    if (index >= wordsPerNode && index < nodeStore.size())
        nodeStore[index] = value;
}

/// Stores a text, or raw bytes, as a new chain. Even the empty text gets a handle.
TextId storeText(std::string_view text);
/// Appends a part of a text to what `packed` holds, in the form in which `storeText` holds the text: the references
/// that attribute lines hold most take a byte each, and so does the start of a line. It touches no store, so other
/// threads may pack the lines that the store's thread then stores. False, with nothing appended, when the part holds
/// a control character of those that packing takes for its own; such a text is stored as it is.
bool appendPacked(std::string& packed, std::string_view part);
/// Stores the text whose parts `appendPacked` gave one after the other; `textOf` gives the text back.
TextId storePacked(std::string_view packed);
/// Exactly the bytes that were stored; handle 0 is the empty text.
std::string textOf(TextId handle);
/// The same into a string whose memory is reused, for loops over many texts.
void fetchText(TextId handle, std::string& text);
size_t textLength(TextId handle);
void freeText(TextId handle);
/// Frees the chain that `handle` names and stores `text` in its place; the empty text becomes handle 0.
void replaceText(TextId& handle, std::string_view text);

} // namespace tavrik
