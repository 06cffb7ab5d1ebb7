#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"
#include "data/view/load_file.h"
#include "platform/text.h"
#include "pylink/python_literal.h"
#include "support/app_test.h"

#include <array>
#include <cstdio>
#include <memory>

namespace tavrik::test {
namespace {

using testing::IsEmpty;

class CsvFrames : public AppTest {
protected:
    void SetUp() override { start(); }

    static std::string open(const std::string& path)
    {
        loadFile(FileKind::Dataset, LoadFrom::CurrentFolder, path);
        return sheetIdentifier(curSheetName());
    }

    struct Measures {
        std::array<std::uint8_t, maxSheetColumns> widths;
        std::array<std::uint8_t, maxSheetColumns> points;
        int columns;
        int rows;
        bool operator==(const Measures&) const = default;
    };

    static Measures measures()
    {
        const DataSlot& slot = curSheetSlot();
        return {slot.columnWidth, slot.pointOffset, slot.columnCount, slot.rowCount};
    }
};

// A file's DataFrame and its sheet's measures are gathered while its rows are made; they must be what the sheet
// itself gives, for every way in which a field can be written.
TEST_F(CsvFrames, AFileGivesTheFrameAndWidthsOfItsSheet)
{
    std::string csv = "\xEF\xBB\xBFn,it's, \"q\"\"r\" ,a (b),n,empty\n"
                      "007,O'Neil,\"x, \"\"y\"\"\",  two  blanks ,1e5,\n"
                      "$/x = 1\n"
                      "-2,\"a\"+str(6*7)+\"b\",&amp; <b>,\"multi\nline\",123456789012345678901234567890,NA\n"
                      "3,nan,,1.2.3,0x1F,True,too,many\n"
                      "\"4\",\"\",'quoted',\t tab,-0.5,2020-10-11\n"
                      "\r\n"
                      "5,é,\"\r\",last";
    for (int row = 0; row < 5000; ++row) // past one batch of rows
        csv += fmt::format("\n{},{}.25,text {},{},,", row, row, row % 7, row % 3 ? "'" : "\"\"");
    const std::string name = open(writeHomeFile("fields.csv", csv + "\n"));
    ASSERT_EQ(name, "fields");
    const Measures gathered = measures();
    python("gathered = fields.copy()");

    ASSERT_TRUE(refreshSheetFrame());
    sizeSheetColumns(curDataSlot);
    EXPECT_TRUE(gathered == measures());
    EXPECT_EQ(python("print(gathered.shape, gathered.equals(fields), list(gathered.columns) == list(fields.columns),\n"
                     "      [repr(v) for v in gathered.iloc[:4, 0]])"),
              "(5006, 6) True True ['7', \"'$/x = 1'\", '-2', '3']");
}

} // namespace
} // namespace tavrik::test
