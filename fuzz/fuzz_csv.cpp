// CSV text becoming a sheet, in each dialect. The first byte chooses the dialect and the other choices of a load.
#include "fuzz_support.h"

#include "data/csv_import.h"

using namespace tavrik;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned choice = data[0];
    CsvImport how{.source = "fuzz",
                  .dialect = {.shrinkBlanks = (choice & 1) != 0,
                              .dropQuotes = (choice & 2) != 0,
                              .programRows = (choice & 4) != 0},
                  .numberRows = (choice & 8) == 0,
                  .keepMarks = (choice & 16) != 0,
                  .wholeRecords = (choice & 32) != 0};
    fuzz::freshDocument();
    importCsvText(fuzz::bytesOf(data + 1, size - 1), how);
    return 0;
}
