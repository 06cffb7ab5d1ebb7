// Grammar files becoming syntax diagrams.
#include "fuzz_support.h"

#include "automata/bnf_reader.h"
#include "automata/ebnf_scanner.h"

using namespace tavrik;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view grammar = fuzz::bytesOf(data, size);
    scanEbnf(grammar);
    fuzz::freshDocument();
    readBnfText(grammar);
    return 0;
}
