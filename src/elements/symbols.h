#pragma once

#include "elements/types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The sixteen lists of the symbol store. A key may stand once in each. Each list has its own limit, beyond which
/// putSymbol drops the oldest entries. The numbers are those of the settings files.
enum class SymList {
    Settings = 0,
    Keywords = 2,
    NamedValues = 3,
    Spare4 = 4,
    WordCounts = 5,
    DecodedIcons = 6,
    Database = 7,
    BrowserPages = 8,
    RecentFiles = 9,
    PackedIcons = 10,
    WebAddresses = 11,
    SiteIcons = 12,
    ColumnMarks = 14,
    Spare15 = 15,
};

constexpr int symListCount = 16;

struct Symbol {
    std::string key;
    std::string value;
};

/// Stores a value at the head of a list, in place of an older one of that key.
void putSymbol(std::string_view key, std::string_view value, SymList list);
/// Adds an entry at the end of a list, without looking for an older one.
void appendSymbol(std::string_view key, std::string_view value, SymList list);
std::optional<std::string> getSymbol(std::string_view key, SymList list);
void deleteSymbol(std::string_view key, SymList list);
/// The entries of a list from its head: the one put last comes first.
std::vector<Symbol> listSymbols(SymList list);
void clearSymbols(SymList list);
/// Empties all lists and the keyword table.
void resetSymbols();

/// A database value of the automaton built-ins; none when it is absent or empty.
std::optional<std::string> dbLookup(std::string_view name, SymList list = SymList::Database);
void dbStoreField(std::string_view name, std::string_view text, SymList list = SymList::Database);

/// Enters a keyword of the source colouring. A keyword entered again is reported and keeps its first class.
void symInsert(std::string_view keyword, int keywordClass);
/// The class of a keyword, 0 for any other word. Trailing blanks are ignored.
int keywordLookup(std::string_view word);

/// Jenkins' one-at-a-time hash, plus the length.
Word strHash(std::string_view text);
/// The strHash of a process name. Reports it when its place in the index, whose size is a power of two, is taken.
Word hashOrFail(std::string_view name, std::span<const std::uint16_t> nameIndex);

} // namespace tavrik
