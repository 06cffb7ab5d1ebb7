// HTML pages and tag soup, read by the tag table that the program ships. Each input is also opened as the program
// opens a page file: read into a document slot, expanded and laid out as a diagram.
#include "fuzz_support.h"

#include "data/page_extents.h"
#include "diagrams/layout.h"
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
    const std::string_view page = fuzz::bytesOf(data, size);
    readHtmlText(page);
    renderXml(root);
    if (fuzz::openAsDocument(page, "page.html")) {
        layoutElems();
        setPageExtents();
    }
    return 0;
}
