#include "data/data_slots.h"
#include "support/canvas_test.h"

#include <fmt/format.h>

namespace tavrik::test {
namespace {

using testing::HasSubstr;

class FileReaders : public CanvasTest {
protected:
    void SetUp() override { start(); }
};

// A sheet has no room for the fields of a record beyond its last column, while the DataFrame of the same name took all
// of them: a line of a million commas kept the window busy for twenty seconds, and Python lost its link for good.
TEST_F(FileReaders, ACsvRecordWiderThanASheetIsRefusedAndPythonGoesOn)
{
    openSheet("a,b\n1,2\n");
    openSheet(std::string(maxSheetColumns, ',') + "\n1\n");
    EXPECT_THAT(traceErrors(), HasSubstr("a record has 4098 fields, and a sheet holds at most 4096 columns."));
    EXPECT_EQ(curSheetSlot().columnCount, 3);
    EXPECT_EQ(python("print(sheet.shape)"), "(1, 2)");

    // A long file that replaces a sheet is read first only to see that it can be one, its references not yet made.
    std::string longFile = "a,b\n";
    while (longFile.size() < 16 * 1024 * 1024)
        longFile += "1,2\n";
    for (int field = 0; field < maxSheetColumns; ++field)
        longFile += "\"<&>\",";
    clearTrace();
    openSheet(longFile + "\n3,4\n");
    EXPECT_THAT(traceErrors(), HasSubstr("a record has 4098 fields, and a sheet holds at most 4096 columns."));
    EXPECT_EQ(python("print(sheet.shape)"), "(1, 2)");

    openSheet(std::string(maxSheetColumns - 2, ',') + "\n1\n");
    EXPECT_EQ(curSheetSlot().columnCount, maxSheetColumns);
    EXPECT_EQ(python("print(sheet.shape)"), "(1, 4095)");
}

// Each of the many passes over a record took a good part of a second for every 30 MB of it, with nothing on the
// screen moving: a line of 119 MB took three seconds, a file of 100 MB of quotes twenty, and one quote more stopped
// the program for want of room in the node store.
TEST_F(FileReaders, ACsvRecordLongerThanASheetRowIsRefusedAndTheSheetStays)
{
    constexpr std::size_t tooLong = 16 * 1024 * 1024 + 1;
    openSheet("a,b\n1,2\n");
    const std::string quoted = "\"" + std::string(tooLong - 2, 'q') + "\"";
    const std::pair<std::string, int> files[] = {
        {std::string(tooLong, 'a'), 1},
        {"a,b\n1,2\n" + std::string(tooLong, '"') + "\n3,4\n", 3},
        {"a,b\n1," + quoted + "\n", 2},
    };
    for (const auto& [csv, record] : files) {
        clearTrace();
        openSheet(csv);
        EXPECT_THAT(traceErrors(), HasSubstr(fmt::format("record {} is longer than 16 MB", record)));
        EXPECT_EQ(curSheetSlot().rowCount, 2);
        EXPECT_EQ(python("print(sheet.shape)"), "(1, 2)");
    }

    openSheet("a,b\n1," + std::string(tooLong - 3, 'q') + "\n"); // as long as may be
    EXPECT_EQ(python("print(sheet.shape, len(sheet.b[0]))"), "(1, 2) 16777214");
}

// What an outside file may hold ends in a sheet or a red line, and a refused file leaves the sheet before it.
TEST_F(FileReaders, HostileCsvFilesEndInASheetOrARedLine)
{
    using namespace std::string_literals;
    openSheet("a,b\n1,2\n");
    clearTrace();
    openSheet("a,b\n1,\0\n"s);
    EXPECT_THAT(traceErrors(), HasSubstr("it is not text."));
    EXPECT_EQ(python("print(sheet.values.tolist())"), "[[1, 2]]");

    clearTrace();
    // A file that is not UTF-8 is read as Windows-1252 text, in the sheet and its DataFrame alike.
    openSheet("a,b\n\xff\xfe,\xc3\x28 \xed\xa0\x80\n");
    EXPECT_EQ(python("print(sheet.values.tolist() == [['\u00ff\u00fe', '\u00c3( \u00ed\u00a0\u20ac']])"), "True");
    // A quote that is never closed is a character of its field.
    openSheet("\"a,b\n1,2\n3,\"4\n");
    EXPECT_EQ(python("print(list(sheet.columns), sheet.values.tolist())"), "['\"a', 'b'] [[1, '2'], [3, '\"4']]");
    EXPECT_EQ(traceErrors(), "");
}

} // namespace
} // namespace tavrik::test
