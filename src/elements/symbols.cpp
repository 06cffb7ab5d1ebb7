#include "elements/symbols.h"

#include "elements/attr_line.h"
#include "elements/messages.h"
#include "elements/scan.h"
#include "platform/text.h"

#include <array>
#include <list>
#include <unordered_map>

namespace tavrik {

namespace {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return strHash(text); }
};

template <typename Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

/// One list of the store: its entries in order, and the first entry of each key.
class SymbolList {
public:
    const std::list<Symbol>& entries() const { return entries_; }

    const Symbol* find(std::string_view key) const
    {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &*found->second;
    }

    void put(Symbol symbol, size_t limit)
    {
        remove(symbol.key);
        entries_.push_front(std::move(symbol));
        index_.emplace(entries_.front().key, entries_.begin());
        while (entries_.size() > limit)
            erase(std::prev(entries_.end()));
    }

    void append(Symbol symbol)
    {
        entries_.push_back(std::move(symbol));
        index_.emplace(entries_.back().key, std::prev(entries_.end()));
    }

    /// Appending may have left the key in the list more than once.
    void remove(std::string_view key)
    {
        const auto found = index_.find(key);
        if (found == index_.end())
            return;
        const bool hasTwins = entries_.size() > index_.size();
        erase(found->second);
        if (hasTwins)
            entries_.remove_if([key](const Symbol& symbol) { return symbol.key == key; });
    }

private:
    void erase(std::list<Symbol>::iterator entry)
    {
        if (const auto found = index_.find(entry->key); found != index_.end() && found->second == entry)
            index_.erase(found);
        entries_.erase(entry);
    }

    std::list<Symbol> entries_;
    TextMap<std::list<Symbol>::iterator> index_;
};

// The symbol store is one for the run, as the slot table is: the settings files hold its lists, and the words and
// operations of every room read and fill them.
std::array<SymbolList, symListCount> symStore;
TextMap<int> keywordTable;

/// List numbers also come from settings files.
SymbolList& listOf(SymList list)
{
    return symStore[static_cast<size_t>(list) % symListCount];
}

size_t limitOf(SymList list)
{
    constexpr size_t small = 0x100;
    constexpr size_t usual = 0x1000;
    constexpr size_t large = 0x4000;
    if (list == SymList::WordCounts || list == SymList::PackedIcons || list == SymList::ColumnMarks)
        return large;
    return list == SymList::Spare4 ? small : usual;
}

// A database value is a text behind textMark, or the hexadecimal number of a node behind nodeMark.
constexpr char textMark = '_';
constexpr char nodeMark = 'I';

std::string databaseKey(std::string_view name)
{
    return ":1^" + std::string(name);
}

} // namespace

void putSymbol(std::string_view key, std::string_view value, SymList list)
{
    listOf(list).put({std::string(key), std::string(value)}, limitOf(list));
}

void appendSymbol(std::string_view key, std::string_view value, SymList list)
{
    listOf(list).append({std::string(key), std::string(value)});
}

std::optional<std::string> getSymbol(std::string_view key, SymList list)
{
    const Symbol* symbol = listOf(list).find(key);
    return symbol ? std::optional(symbol->value) : std::nullopt;
}

void deleteSymbol(std::string_view key, SymList list)
{
    listOf(list).remove(key);
}

std::vector<Symbol> listSymbols(SymList list)
{
    return {listOf(list).entries().begin(), listOf(list).entries().end()};
}

void clearSymbols(SymList list)
{
    listOf(list) = SymbolList();
}

void resetSymbols()
{
    symStore = {};
    keywordTable.clear();
}

std::optional<std::string> dbLookup(std::string_view name, SymList list)
{
    std::string value = getSymbol(databaseKey(name), list).value_or("");
    if (value.starts_with(textMark)) {
        value.erase(0, 1);
    } else if (value.starts_with(nodeMark)) {
        std::string_view number = std::string_view(value).substr(1);
        const Word node = scanHex(number);
        value = isNode(node) ? titleOf(NodeId::fromWord(node)) : "";
    }
    return value.empty() ? std::nullopt : std::optional(value);
}

void dbStoreField(std::string_view name, std::string_view text, SymList list)
{
    putSymbol(databaseKey(name), textMark + std::string(text), list);
}

void symInsert(std::string_view keyword, int keywordClass)
{
    if (!keywordTable.emplace(keyword, keywordClass).second)
        printOutf("!Symbol \"%s\" already present\n", keyword);
}

int keywordLookup(std::string_view word)
{
    word = trimRight(word);
    const auto found = keywordTable.find(word);
    return word.empty() || found == keywordTable.end() ? 0 : found->second;
}

Word strHash(std::string_view text)
{
    Word hash = 0;
    for (const char c : text) {
        hash += static_cast<Word>(static_cast<signed char>(c));
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    return hash + static_cast<Word>(text.size());
}

Word hashOrFail(std::string_view name, std::span<const std::uint16_t> nameIndex)
{
    const Word hash = strHash(name);
    if (nameIndex[hash % nameIndex.size()] != 0)
        printOutf("!hash failed %s", name);
    return hash;
}

} // namespace tavrik
