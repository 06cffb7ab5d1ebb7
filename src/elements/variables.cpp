/*
 * Keeps named values and numbered texts in memory, in maps shared by all callers. Variables and
 * register tables go through the same `lookUp` and `store`, which key an entry by the codes of its
 * name, so different spellings can meet in one entry. Chain texts are found by a number alone.
 * `initRegHeap` empties the register tables and the chain texts but leaves the variables, which
 * have `clearVariables`.
 */
#include "elements/variables.h"

#include "elements/messages.h"
#include "elements/node_store.h"
#include "platform/text.h"

#include <algorithm>
#include <map>

namespace tavrik {

namespace {

constexpr size_t longestVariableName = 20;

/// Entries under the codes of their names.
using NameTable = std::map<std::string, TableEntry>;

// The run's tables of named values, which the words, the calculator and Python's requests set and read whichever
// document or run is current; the chains hand out their texts by handle.
NameTable variables;
std::map<RegTable, NameTable> registerTables;
std::map<Word, std::string> chainTexts;
Word lastChainHandle = 0;

/// The six-bit codes of a name, up to the first character that has none.
std::string symCodes(std::string_view name)
{
    // The position plus one is the code: A is 1, a is 27, 0 is 53 and _ is 63. This order is also
    // the sorting order of the maps. "a.b" and "a_b" both give 27, 63, 28. A name that starts with
    // a sign without a code gives an empty key, which all such names share.
    constexpr std::string_view coded = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    std::string codes;
    for (const char c : name) {
        const size_t code = coded.find(c == '.' ? '_' : c);
        // The bytes of a letter beyond ASCII stand for themselves, above all codes.
        if (static_cast<signed char>(c) < 0)
            codes += c;
        else if (code != std::string_view::npos)
            codes += static_cast<char>(code + 1);
        else
            break;
    }
    return codes;
}

std::optional<TableEntry> lookUp(const NameTable& table, std::string_view name)
{
    const auto found = table.find(symCodes(name));
    return found == table.end() ? std::nullopt : std::optional(found->second);
}

void store(NameTable& table, std::string_view name, std::string_view value, int type)
{
    // An existing entry keeps the name it was first stored under; only value and type change.
    // After "Linear Fit" and then "Linear Model", the entry is still called "Linear Fit" but has
    // the second value.
    TableEntry& entry = table.try_emplace(symCodes(name), TableEntry{std::string(name)}).first->second;
    entry.value = value;
    entry.type = type;
}

} // namespace

bool fitsVariableName(std::string_view name)
{
    return characterCount(name) <= longestVariableName;
}

std::optional<std::string> getVariable(std::string_view name)
{
    if (!fitsVariableName(name)) {
        printOut("!Variable name exceeds 20 character limit.\n");
        return std::nullopt;
    }
    const auto entry = lookUp(variables, name);
    return entry ? std::optional(entry->value) : std::nullopt;
}

bool setVariable(std::string_view name, std::string_view value)
{
    if (!fitsVariableName(name)) {
        printOutf("!Variable \"%s\" exceeds 20 character limit.\n", name);
        return false;
    }
    store(variables, name, value, 0);
    return true;
}

void clearVariables()
{
    variables.clear();
}

std::optional<TableEntry> getTableEntry(RegTable table, std::string_view name)
{
    // Indexing creates an empty table when there is none, so reading an unused or dropped table
    // finds nothing.
    return lookUp(registerTables[table], name);
}

void setTableEntry(RegTable table, std::string_view name, std::string_view value, int type)
{
    store(registerTables[table], name, value, type);
}

void dropTable(RegTable table)
{
    registerTables.erase(table);
}

std::vector<TableEntry> tableEntries(RegTable table)
{
    std::vector<TableEntry> entries;
    for (const auto& [codes, entry] : registerTables[table])
        entries.push_back(entry);
    return entries;
}

std::optional<TableEntry> getRegister(std::string_view name)
{
    return getTableEntry(RegTable::Registers, name);
}

NodeId setRegister(std::string_view name, std::string_view value, int type)
{
    // A copy of the old entry is taken before the write, since its value and type are needed
    // afterwards.
    const auto old = getRegister(name);
    // Storing the same number with the matrix type again drops nothing, so the caller is not told
    // to release a tree that the register still holds. If type 9 with "412" is replaced by type 0
    // with "7", node 412 is returned, provided it is still a node.
    const bool dropsMatrix = old && old->type == matrixRegisterType && (old->value != value || type != old->type);
    setTableEntry(RegTable::Registers, name, value, type);
    const auto matrix = NodeId::fromWord(static_cast<Word>(dropsMatrix ? leadingInt(old->value) : 0));
    return isNode(matrix) ? matrix : noNode;
}

void initRegHeap()
{
    registerTables.clear();
    chainTexts.clear();
    // Handles start again at 1, so one kept from before may name a different text later.
    lastChainHandle = 0;
}

Word storeChainText(std::string_view text)
{
    chainTexts[++lastChainHandle] = text;
    return lastChainHandle;
}

std::string fetchChainText(Word handle)
{
    // A lookup by `find` adds no entry; an unknown or freed handle gives an empty text.
    const auto found = chainTexts.find(handle);
    return found == chainTexts.end() ? std::string() : found->second;
}

void freeChainText(Word handle)
{
    chainTexts.erase(handle);
}

} // namespace tavrik
