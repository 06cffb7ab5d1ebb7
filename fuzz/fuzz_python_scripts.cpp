// Python from outside, as a Pad file or a guide's AutoRun passage brings it: cut into statements with the calls of tr
// rewritten, and stripped of comments as a query is. Each statement must come from the text that the scan has passed.
#include "fuzz_support.h"

#include "runner/scanner.h"

#include <cstdlib>

using namespace tavrik;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view script = fuzz::bytesOf(data, size);
    StatementScanner scanner(script);
    std::size_t passed = 0;
    while (scanner.next()) {
        if (scanner.position() <= passed || scanner.position() > script.size())
            std::abort();
        passed = scanner.position();
    }
    withoutComments(script);
    return 0;
}
