// Grammar files becoming syntax diagrams. Each input is also opened as the program opens a grammar file: read into a
// document slot, expanded and laid out, and then written back as EBNF.
#include "fuzz_support.h"

#include "automata/bnf_reader.h"
#include "automata/bnf_writer.h"
#include "automata/ebnf_scanner.h"
#include "data/page_extents.h"
#include "diagrams/layout.h"

using namespace tavrik;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view grammar = fuzz::bytesOf(data, size);
    scanEbnf(grammar, [](EbnfToken&&) { return true; });
    fuzz::freshDocument();
    readBnfText(grammar);
    if (fuzz::openAsDocument(grammar, "grammar.ebnf")) {
        layoutElems();
        setPageExtents();
        diagramAsBnf();
    }
    return 0;
}
