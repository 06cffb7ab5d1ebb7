// RTF documents with their pictures and buttons, and the element trees that button markers carry.
#include "fuzz_support.h"

#include "documents/rtf_reader.h"
#include "elements/file_output.h"
#include "elements/readers.h"
#include "support/environment.h"

using namespace tavrik;

namespace {

std::string markerFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startFuzzing();
    markerFile = test::writeHomeFile("fuzz.rtf", "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::bytesOf(data, size);
    readRtf(text);
    readRtfDocument(text);
    fuzz::freshDocument();
    if (writeBuf(text, markerFile))
        readRtfNode(markerFile);
    return 0;
}
