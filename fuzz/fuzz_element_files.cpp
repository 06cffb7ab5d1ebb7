// Element files and other XML, as the element reader takes them, then written out again.
#include "fuzz_support.h"

#include "elements/readers.h"
#include "elements/writers.h"

using namespace tavrik;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::bytesOf(data, size);
    const NodeId root = fuzz::freshDocument();
    readElemText(text);
    renderXml(root);
    readElemTextAt(text, fuzz::freshDocument());
    return 0;
}
