/// The words of an automaton image: what the compiler builds, the image file carries and the engine runs.
#pragma once

#include <cstdint>
#include <vector>

namespace tavrik {

/// A sequence word is value << 5 | consume << 4 | opcode.
enum class CoreOp : int {
    Go = 0,      ///< push a frame at the transition of a state
    Call = 1,    ///< tail call into a state; with value 0, return
    Mark = 2,    ///< remember the cursor; the value is the distance to the alternative
    Capture = 3, ///< return, emitting the text read since the frame began
    Data = 4,    ///< a stored set, get, put or job
    Loop = 5,    ///< the length limit of a scan
    Keyword = 6,
    KeywordFolded = 7,
    Suspend = 9,
    AnyArgument = 10,
    Act = 11,
    BracketKeyword = 14,
    BracketKeywordFolded = 15,
};

constexpr int coreConsume = 0x10;
constexpr int coreOpMask = 0x0F;
constexpr int coreValueShift = 5;
/// The largest value a sequence word can carry.
constexpr int coreValueMax = 0x7FF;

/// The flags word of an image.
enum class ImageFlag : int {
    Whitespace = 1,   ///< a rule "_ws" exists: no blanks are skipped
    DirectAccess = 2, ///< a rule "_daccess" exists
    Interpreted = 4,  ///< a rule "_interp" exists
};

constexpr int imageHeaderWords = 8;
constexpr int stateBytes = 256;

/// One word of the Sequence Section while it is being built.
struct SeqEntry {
    int value = 0;
    int op = 0;    ///< opcode, consume bit, and the build mark that keeps a first word from consuming
    int state = 0; ///< set on the first word of a sequence
};

constexpr int buildNoConsume = 0x20;

/// A finished build: a transition for each state and byte (0 for none), and the Sequence Section.
struct AutomatonTables {
    int stateCount = 1; ///< states are numbered from 1; state 0 has no transitions
    int flags = 0;
    std::vector<std::int32_t> transitions; ///< stateCount x 256 addresses
    std::vector<SeqEntry> sequence;

    std::uint16_t word(int index) const
    {
        const SeqEntry& entry = sequence[static_cast<std::size_t>(index)];
        return static_cast<std::uint16_t>(entry.value << coreValueShift | (entry.op & 0x1F));
    }
};

} // namespace tavrik
