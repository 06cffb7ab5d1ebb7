#include "data/data_slots.h"
#include "support/canvas_test.h"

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

    openSheet(std::string(maxSheetColumns - 2, ',') + "\n1\n");
    EXPECT_EQ(curSheetSlot().columnCount, maxSheetColumns);
    EXPECT_EQ(python("print(sheet.shape)"), "(1, 4095)");
}

} // namespace
} // namespace tavrik::test
