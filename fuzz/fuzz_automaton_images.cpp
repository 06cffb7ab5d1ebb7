// Automaton images in their C-array text form, checked and then run over a few inputs.
#include "fuzz_support.h"

#include "automata/core_engine.h"
#include "automata/image_text.h"

using namespace tavrik;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::freshDocument();
    const auto image = parseAutoImage(fuzz::bytesOf(data, size), "fuzz");
    if (!image)
        return 0;
    for (const std::string_view input : {"", "x", "1+2*(3-4)/y", "\"a\" b; c"})
        runCoreEngine(*image, input);
    return 0;
}
