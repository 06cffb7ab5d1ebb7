/// The table-driven engine that runs an automaton image over a text and writes its signature.
#pragma once

#include "automata/trace_output.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// How an engine call ended; 0 or more is success.
enum class CoreOutcome : int {
    FramesLeft = -1,
    InputLeft = -2,
    NoMatch = -3,
    StackOverflow = -4,
    Halted = -5,
    Damaged = -6,
    SignatureFull = -7,
    TooManyCycles = -8,
    NoProgress = -9,
};

/// Registers of the data-access elements, which an image sets and reads. A run leaves them to the next.
using CoreRegisters = std::array<int, 256>;

/// Where an item of a signature came from.
struct ItemPlace {
    std::size_t item = 0;  ///< the offset of its first character in the signature
    std::size_t input = 0; ///< the input offset of the text it carries, or where the engine stood
};

/// What a run left: the outcome of its last engine call and the signature of those that succeeded.
struct CoreResult {
    int outcome = 0;
    std::string signature;
    /// For each item of the signature, where it begins in the signature and where in the input its text was read.
    std::vector<ItemPlace> places;
    std::size_t refusedAt = 0; ///< for a refused text, the furthest offset that no alternative could read on from
    std::size_t stopped = 0;   ///< where in the input the last engine call ended
};

/// Whether an outcome means the text is not what the rules derive.
constexpr bool refusesText(int outcome)
{
    return outcome == static_cast<int>(CoreOutcome::FramesLeft) ||
           outcome == static_cast<int>(CoreOutcome::InputLeft) || outcome == static_cast<int>(CoreOutcome::NoMatch);
}

/// Steps of a run before it is stopped.
constexpr long long coreCycleLimit = 2'000'000'000;

/// Runs the engine over the input until it is used up, one engine call after another. The image words must have
/// passed parseAutoImage.
CoreResult runCoreEngine(const std::vector<std::uint16_t>& image, std::string_view input, CoreRegisters& registers,
                         long long maxCycles = coreCycleLimit, TraceOutput output = TraceOutput::Shown);

/// The message of an outcome, with its class character first.
std::string_view coreOutcomeMessage(int outcome);

} // namespace tavrik
