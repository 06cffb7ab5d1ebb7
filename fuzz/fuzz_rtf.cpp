// RTF documents with their pictures and buttons, and the element trees that button markers carry. Each input is loaded
// into a document and laid out as a narrow and a wide window would: a layout that takes too long is a finding too.
#include "fuzz_support.h"

#include "documents/document.h"
#include "documents/rtf_reader.h"
#include "elements/file_output.h"
#include "elements/readers.h"
#include "support/environment.h"

#include <QAbstractTextDocumentLayout>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace tavrik;

namespace {

using namespace std::chrono_literals;

/// Far more than any input of the fuzzer's length needs, even with the sanitizers.
constexpr auto slowestLayout = 2s;

std::string markerFile;

void layOut(Document& document)
{
    for (const qreal width : {120.0, 900.0}) {
        document.setTextWidth(width);
        document.documentLayout()->documentSize();
    }
}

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
    const auto start = std::chrono::steady_clock::now();
    {
        Document document;
        document.load(text);
        layOut(document);
        document.insertRtf(text);
        layOut(document);
    }
    if (const auto took = std::chrono::steady_clock::now() - start; took > slowestLayout) {
        std::fprintf(stderr, "Loading and laying out took %lld ms\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
        std::abort();
    }
    fuzz::freshDocument();
    if (writeBuf(text, markerFile))
        readRtfNode(markerFile);
    return 0;
}
