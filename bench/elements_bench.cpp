/*
 * Times the readers and writers of element files, HTML and data rows directly, without starting
 * the program. Input is built by repeating a short piece and read into a Documents slot, or
 * scanned field by field.
 */
#include "bench.h"
#include "elements/data_row.h"
#include "elements/documents.h"
#include "elements/readers.h"
#include "elements/writers.h"
#include "support/environment.h"

namespace tavrik::bench {
namespace {

std::string repeated(std::string_view piece, size_t count)
{
    // The test comes before the decrement, so a count of zero gives an empty string.
    std::string text;
    while (count-- > 0)
        text += piece;
    return text;
}

TEST(Elements, ElementFile)
{
    // One rule and nine children, 3,000 times, make 30,000 elements. The entities in the
    // attributes give the reader something to unescape.
    const std::string rule = "<vqzt rl=\"10 0 0 2\" id=\"Rule\">\n" +
                             repeated("<vqzt rl=\"1d 0 3\" id=\"a&lt;b\" cp=\"x=&quot;1&quot;&#x0a;print(x)\"/>\n", 9) +
                             "</vqzt>\n";
    const std::string path = test::writeHomeFile("large.xml", "<vqzt>" + repeated(rule, 3000) + "</vqzt>");
    Documents docs;
    const auto read = [&] {
        docs.init(DocSlotId(0), path, path);
        readElemFile(docs.slot(DocSlotId(0)), path);
    };
    report("Read a file of 30,000 elements", milliseconds(read, 5), 100);
    // Saves what the last read left in the slot, so the reading must come first.
    report("Save a file of 30,000 elements", milliseconds([&] { saveXml(path, docs.slot(DocSlotId(0))); }, 5), 100);
}

TEST(Elements, HtmlPage)
{
    Documents docs;
    const auto timeFor = [&docs](size_t bytes) {
        const std::string_view piece = "<div class=\"row\"><p>never closed <b>bold</b><li>text &amp; more</div>\n";
        const std::string page = repeated(piece, bytes / piece.size());
        return milliseconds(
            [&] { docs.init(DocSlotId(0), "page", "page"), readHtmlText(docs.slot(DocSlotId(0)), page); }, 3);
    };
    // If 0.5 MB takes 8 ms, linear is 80 and the limit 160; quadratic cost would give about 800.
    const double linear = 10 * timeFor(500'000);
    report("Read 5 MB of HTML (beside ten times 0.5 MB)", timeFor(5'000'000), 2 * linear, linear);
}

TEST(Elements, DataRows)
{
    const std::string row = "123456,2020-01-01,3.14159,&quot;Smith, J&quot;,north,17,0.5,yes";
    // Counted across all runs, so the check below holds for a single run of split. The quoted
    // field has a comma inside it and must count as one.
    size_t fields = 0;
    const auto split = [&] {
        for (int i = 0; i < 1'000'000; ++i)
            for (FieldScanner scanner(row); scanner.next();)
                ++fields;
    };
    report("Split a million rows of eight fields", milliseconds(split), 250);
    EXPECT_EQ(fields, 8'000'000);
}

} // namespace
} // namespace tavrik::bench
