// Element files and other XML, as the element reader takes them, then written out again. Each input is also opened
// as the program opens a diagram file: read into a document slot, expanded and laid out, with the first few panel
// definitions that it holds built and laid out as the panel window would.
#include "fuzz_support.h"

#include "data/page_extents.h"
#include "diagrams/doc_loaders.h"
#include "diagrams/layout.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/readers.h"
#include "elements/tree.h"
#include "elements/writers.h"
#include "panels/panel_builder.h"
#include "panels/panel_layout.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "panels/venue_expansion.h"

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

    if (fuzz::openAsDocument(text, "diagram.xml")) {
        layoutElems();
        setPageExtents();
        int panels = 0;
        for (const auto [node, level] : descendants(documentRoot(curDocSlot))) {
            if (baseType(typeOf(node)) != ElemType::Panel || ++panels > 4)
                continue;
            if (!appendPanel("fuzz", node, 0))
                break;
            if (buildPanel(node)) {
                syncPanelStates();
                layoutPanel(400);
            }
            removePanel(curPanel);
        }
    }
    return 0;
}
