// HTML pages and tag soup, read by the tag table that the program ships.
#include "fuzz_support.h"

#include "elements/documents.h"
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
    fuzz::freshDocument();
    fuzz::loadHtmlTable();
    const NodeId root = initDocSlot(0, "doc", "doc");
    readHtmlText(fuzz::bytesOf(data, size));
    renderXml(root);
    return 0;
}
