#pragma once

// The families of words below "inset", "set" and "gen". Each is a table of named handlers.

#include "shell/run_output.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

enum class WordResult {
    Done,
    Final,   ///< it printed something or changed the view, so the program that ran it ends here
    Unknown, ///< the next family is asked
};

/// What a word leaves for its next call. The workbench's operations keep it.
struct WordMemory {
    std::string steppedNet; ///< the net that "stepPN" goes on firing until another step rule is selected
};

/// What follows a word in its line.
struct WordCall {
    std::string_view value;
    int number = 0;
    std::string_view numberText{};
    std::string_view parameters{}; ///< those of the panel element whose "tr.inset(" lines ran last
    RunTarget run{};               ///< that of the line
    WordMemory* memory = nullptr;  ///< the operations', for the words of "tr.gen"
};

struct NamedWord {
    std::string_view name;
    void (*run)(const WordCall&);
    WordResult result = WordResult::Done;
};

/// The entry of a table that has this name, or null.
template <typename Table>
auto findNamed(const Table& table, std::string_view name) -> decltype(&*std::begin(table))
{
    const auto found = std::ranges::find_if(table, [name](const auto& entry) { return entry.name == name; });
    return found == std::end(table) ? nullptr : &*found;
}

inline WordResult runWord(std::span<const NamedWord> table, std::string_view name, const WordCall& call)
{
    const NamedWord* word = findNamed(table, name);
    if (!word)
        return WordResult::Unknown;
    if (word->run)
        word->run(call);
    return word->result;
}

/// The keys of the settings files.
WordResult applySettingsKey(std::string_view key, std::string_view value);

/// The options, the display formats and the command words, and after them the settings keys.
WordResult execProperty(std::string_view word, const WordCall& call);

/// The words of the property panels and of the package builder.
WordResult execSet(std::string_view word, const WordCall& call);

/// The gen words on sheets and windows, and those on rules and Petri nets. A handler may be null: the word is a
/// mark for the panel builder and does nothing when it runs.
std::span<const NamedWord> genDataWords();
std::span<const NamedWord> genRuleWords();

/// Asks for a file and stores its path and its name in Python's tr_path and tr_file.
void chooseFileForPython(std::string_view title, std::string_view folder, std::string_view filter);

/// The value that Python passes for an argument that was left out.
inline constexpr std::string_view omittedArgument = "tr_none";

} // namespace tavrik
