// Automaton images in their C-array text form, checked and then run over a few inputs. Few random texts pass the
// checks, so the input also becomes the words of an image whose header and state index are made to fit: that one
// reaches the engine with hostile transitions and sequence words.
#include "fuzz_support.h"

#include "automata/automaton_tables.h"
#include "automata/core_engine.h"
#include "automata/image_text.h"

#include <fmt/format.h>

using namespace tavrik;

namespace {

constexpr std::string_view inputs[] = {"", "x", "1+2*(3-4)/y", "\"a\" b; c"};
/// A run in the program may go on for its cycle limit, while events are served and "Halt Rule Test" can end it; a
/// slow input here is one whose cycles themselves grow slow.
constexpr long long cycles = 250'000;

void runOver(std::string_view text)
{
    const auto image = parseAutoImage(text, "fuzz");
    if (!image)
        return;
    for (const std::string_view input : inputs)
        runCoreEngine(*image, input, cycles);
}

/// Up to four states of one to four transitions each, then sequence words, all taken from the bytes.
std::string fittedImage(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 0;
    const auto next = [&]() -> std::uint16_t {
        const unsigned low = at < size ? data[at] : 0;
        const unsigned high = at + 1 < size ? data[at + 1] : 0;
        at += 2;
        return static_cast<std::uint16_t>(low | high << 8);
    };
    const int states = 1 + next() % 4;
    std::vector<std::uint16_t> rows;
    std::vector<std::uint16_t> index;
    for (int state = 0; state < states; ++state) {
        index.push_back(static_cast<std::uint16_t>(imageHeaderWords + rows.size()));
        for (int pair = 0, pairs = 1 + next() % 4; pair < pairs; ++pair)
            rows.insert(rows.end(), {next(), next()});
    }
    index.push_back(static_cast<std::uint16_t>(imageHeaderWords + rows.size()));
    rows.insert(rows.end(), {0, 0});
    std::vector<std::uint16_t> sequence;
    do
        sequence.push_back(next());
    while (at < size && sequence.size() < 0x400);

    const std::size_t indexAt = imageHeaderWords + rows.size();
    const std::size_t sequenceAt = indexAt + index.size();
    const std::size_t total = sequenceAt + sequence.size();
    std::string text = fmt::format("{},0,{},0,{},0,{},0", total, indexAt, sequenceAt, data[0] % 8);
    for (const auto* part : {&rows, &index, &sequence})
        for (const std::uint16_t word : *part)
            text += fmt::format(",{}", word);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::freshDocument();
    runOver(fuzz::bytesOf(data, size));
    if (size > 0)
        runOver(fittedImage(data, size));
    return 0;
}
