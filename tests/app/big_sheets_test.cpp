// The commands of a sheet of a million rows, as a user gives them: each does what it says, and the window paints
// while it works.

#include "data/data_slots.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "pylink/python_literal.h"
#include "shell/clipboard.h"
#include "support/canvas_test.h"
#include "support/peak_memory.h"

#include <QLabel>
#include <QMenuBar>

#include <fmt/format.h>

#include <set>

namespace tavrik::test {
namespace {

/// While it lives, collects the texts of the notices that were painted, and whether the menu bar painted while one of
/// them was up.
class NoticeWatch : public QObject {
public:
    explicit NoticeWatch(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~NoticeWatch() override { qApp->removeEventFilter(this); }

    std::set<std::string> notices;
    bool menuPaintedMeanwhile = false;

    bool saw(std::string_view start) const
    {
        return std::ranges::any_of(notices, [start](const std::string& text) { return text.starts_with(start); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || !widget || widget->window() != &window_)
            return false;
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->text().contains(u" rows"))
            notices.insert(label->text().toStdString());
        menuPaintedMeanwhile |= widget == window_.findChild<QMenuBar*>() && !notices.empty();
        return false;
    }

private:
    QWidget& window_;
};

class BigSheets : public CanvasTest {
protected:
    void SetUp() override { start(); }

    void onColumn(int field, std::string item)
    {
        expectPopup({std::move(item)});
        click(sheet(), cellAt(0, field), Qt::RightButton);
    }

    void onRow(int line, std::string item)
    {
        expectPopup({std::move(item)});
        click(sheet(), cellAt(line, -1), Qt::RightButton);
    }

    void onCorner(std::string item)
    {
        expectPopup({std::move(item)});
        click(sheet(), cellAt(0, -1), Qt::RightButton);
    }
};

// A column command went through all the rows of the sheet without a word, and held the window unpainted for two
// seconds of a million rows, as Copy Rows, Paste Rows and Cleanup Dataset did for some tenths and saving the sheet
// for seconds; each says how far it has come, and the window paints meanwhile.
TEST_F(BigSheets, EachCommandOfAMillionRowsDoesWhatItSaysWhileTheWindowPaints)
{
    // The sanitizer build takes a tenth, as it is many times slower; a notice comes every 8192 rows in both.
    constexpr int rows = peaksAreTheProgramsOwn ? 1'000'000 : 100'000;
    constexpr int last = rows - 1;
    const std::string path = joinPath(dataRoot(), "big.csv");
    python(fmt::format("pd.DataFrame({{'a': range({0}), 'b': [i * 7 % 1000 for i in range({0})], "
                       "'c': ['t%d' % i for i in range({0})]}}).to_csv({1}, index=False)",
                       rows, pythonLiteral(path)));
    drop({path});
    ASSERT_EQ(curSheetSlot().rowCount, rows + 1);
    const auto frame = [](std::string_view expression) { return python(fmt::format("print({})", expression)); };

    std::string column;
    // Each command over all the rows, or over many, says which it is; those that change the sheet give Python its
    // new frame.
    struct Case {
        std::string_view notice;
        int over;
        std::function<void()> command;
        std::string expression;
        std::string result;
    };
    const auto run = [this, &frame](std::span<const Case> cases) {
        for (const auto& [notice, over, command, expression, result] : cases) {
            SCOPED_TRACE(notice);
            const NoticeWatch watch(window());
            command();
            EXPECT_TRUE(watch.saw(fmt::format("{}: 8192 of {} rows", notice, over)));
            EXPECT_TRUE(watch.menuPaintedMeanwhile);
            if (!expression.empty()) {
                EXPECT_EQ(frame(expression), result);
            }
        }
    };
    // Saving the sheet goes through all its rows as well, as CSV text and as a dataset file.
    const std::string savedCsv = joinPath(dataRoot(), "saved.csv");
    const std::string savedDataset = joinPath(dataRoot(), "saved.vqzt");
    const Case saveCases[] = {
        {"Saving the sheet", rows + 1,
         [&] {
             expectFileDialog(savedCsv);
             pickMenu({"FILE", "Save Dataset As..."});
         },
         "", ""},
        {"Saving the sheet", rows + 1,
         [&] {
             expectFileDialog(savedDataset);
             pickMenu({"FILE", "Save Spreadsheet Overlay As..."});
         },
         "", ""},
    };
    run(saveCases);
    EXPECT_EQ(readTextFile(savedCsv), readTextFile(path));
    EXPECT_TRUE(readTextFile(savedDataset)
                    .value_or("")
                    .ends_with(fmt::format("\t\t<vqzt rl=\"55\" id=\"{0},{0},{1},t{0}\"/>\n\t</vqzt>\n</vqzt>\n", last,
                                           last * 7 % 1000)));

    const Case columnCases[] = {
        {"Copying the column", rows + 1,
         [this, &column] {
             onColumn(2, "Copy Column");
             column = clipboardText();
         },
         "", ""},
        {"Pasting the column", rows + 1, [this] { onColumn(1, "Paste Column"); },
         "list(big.columns), big.iloc[-1].tolist()",
         fmt::format("['b', 'a', 'b.1', 'c'] [993, {0}, 993, 't{0}']", last)},
        {"Cutting the column", rows + 1, [this] { onColumn(3, "Cut Column"); },
         "list(big.columns), big.iloc[-1].tolist()", fmt::format("['b', 'a', 'c'] [993, {0}, 't{0}']", last)},
        {"Inserting a column", rows + 1, [this] { onColumn(1, "Insert Column with an Index"); },
         "list(big.columns), big.iloc[-1].tolist()",
         fmt::format("['Unnamed: 0', 'b', 'a', 'c'] [{0}, 993, {0}, 't{0}']", last)},
    };
    run(columnCases);
    EXPECT_EQ(std::ranges::count(column, ','), rows);
    EXPECT_TRUE(column.starts_with("[b,0,7,14,") && column.ends_with(",993]"));

    // Rows are selected from Python, as the first under the names is row 1, deleted and brought back.
    python(fmt::format("tr.gen.sheet('@big [2, 4, {}]')", last));
    onRow(2, "Delete Rows");
    EXPECT_EQ(frame("big.shape, big.a.iloc[:3].tolist()"), fmt::format("({}, 4) [0, 2, 4]", rows - 3));
    undo();
    EXPECT_EQ(frame("big.shape, big.a.iloc[:3].tolist()"), fmt::format("({}, 4) [0, 1, 2]", rows));

    python(fmt::format("tr.gen.sheet('@big [c 2:{}]')", rows / 2 + 2));
    const Case rowCases[] = {
        {"Copying the rows", rows / 2, [this] { onRow(2, "Copy Rows"); }, "", ""},
        {"Pasting the rows", rows / 2, [this] { onRow(2, "Paste Rows"); },
         fmt::format("big.shape, big.a.iloc[[0, {}]].tolist()", rows / 2), fmt::format("({}, 4) [1, 0]", rows * 3 / 2)},
        {"Inserting rows", rows / 2, [this] { onRow(2, "Insert Rows"); }, "big.shape",
         fmt::format("({}, 4)", 2 * rows)},
        {"Looking for empty rows", 2 * rows + 1, [this] { onCorner("Cleanup Dataset"); }, "big.shape",
         fmt::format("({}, 4)", rows * 3 / 2)},
    };
    run(rowCases);
    EXPECT_EQ(traceErrors(), "");
}

} // namespace
} // namespace tavrik::test
