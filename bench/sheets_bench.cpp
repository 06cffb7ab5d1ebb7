/*
 * Times how tables get from a CSV file, a package or a pandas object into a sheet and its
 * DataFrame, and how they are saved again. Tests make their data first, bring Python up, and then
 * mostly set the time beside what pandas needs to read or write the same data. Peak memory belongs
 * to the whole process and never falls, so the place of each memory figure in a test matters.
 */
#include "bench.h"
#include "data/csv_import.h"
#include "data/data_slots.h"
#include "data/sio_package.h"
#include "data/view/load_file.h"
#include "data/view/save_as.h"
#include "frame/view_switching.h"
#include "platform/files.h"
#include "platform/text.h"
#include "shell/shell.h"
#include "support/app_test.h"

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace tavrik::bench {
namespace {

class SheetsBench : public test::AppTest {
protected:
    static constexpr int rowCount = 1'000'000;

    /// Ten columns: two of integers, five of decimals, a category, a date and a text that never repeats.
    static std::string writeTable(const std::string& name, int rows)
    {
        // The last region carries its own quotes because it holds a comma; without them its rows
        // would have eleven fields.
        constexpr std::string_view regions[] = {"north", "south", "east", "west", "\"centre, old town\""};
        const std::string path = test::writeHomeFile(name, "");
        std::ofstream file(path);
        // The fixed seed gives the same numbers in every run, so the figures of two runs are for
        // the same data.
        std::mt19937 random(1);
        const auto decimal = [&random] { return std::uniform_real_distribution(0.0, 1000.0)(random); };
        file << "id,count,a,b,c,d,e,region,day,code\n";
        for (int row = 0; row < rows; ++row) {
            // Days stop at 28, so each month has them. Row 42 ends in item 0000042, which makes
            // every text of the last column different.
            file << fmt::format("{},{},{:.6f},{:.6f},{:.6f},{:.6f},{:.4f},{},2024-{:02}-{:02},item {:07}\n", row,
                                random() % 1000, decimal(), decimal(), decimal(), decimal(), decimal(),
                                regions[random() % 5], random() % 12 + 1, random() % 28 + 1, row);
        }
        // The stream is closed as the function returns, so the caller finds the whole table in the
        // file.
        return path;
    }

    static double timeToOpen(const std::string& path)
    {
        return milliseconds([&] { loadFile(FileKind::Dataset, LoadFrom::CurrentFolder, path); });
    }

    static double timeOfPython(const std::string& statement)
    {
        return milliseconds([&] { python(statement); });
    }

    static double timeOfReading(const std::string& path)
    {
        // Asking for the shape keeps the printing of the table out of the time.
        return milliseconds([&] { python(fmt::format("pd.read_csv('{}').shape", path)); }, 3);
    }

    /// The median of three openings, each after the first replacing the sheet and DataFrame of the one before.
    template <typename Open>
    static double medianOpening(Open open)
    {
        std::vector<double> openings;
        for (int opening = 1; opening <= 3; ++opening)
            openings.push_back(milliseconds(open));
        // With times of 900, 700 and 800 the middle one after sorting is 800, so a single slow
        // opening does not decide the figure.
        std::sort(openings.begin(), openings.end());
        return openings[1];
    }

    static double peakMegabytes()
    {
        // On Linux ru_maxrss is the highest use since the process began, in kilobytes. A later
        // figure therefore includes everything done before it, also by earlier tests in the same
        // process.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_maxrss) / 1024;
    }
};

TEST_F(SheetsBench, ALongCell)
{
    start();
    // Gets Python and pandas going before anything is timed, so that their start does not fall
    // into the first opening.
    python("pd.DataFrame()");
    const auto timesOf = [](int length) {
        const std::string path =
            test::writeHomeFile("cell" + std::to_string(length) + ".csv", "a,b\n1," + std::string(length, 'z') + "\n");
        const double opening = timeToOpen(path);
        return std::pair(opening, milliseconds([] { shell().redraw(Pane::Sheet); }, 5));
    };
    const auto [openingTenth, paintingTenth] = timesOf(100000);
    const auto [opening, painting] = timesOf(1000000);
    report("sheet: open a cell of 1,000,000 letters, vs 10 x 100,000", opening, 1000, 10 * openingTenth);
    report("sheet: repaint it, vs 10 x 100,000", painting, 16, 10 * paintingTenth);
}

TEST_F(SheetsBench, AMillionRows)
{
    start();
    python("pd.DataFrame()");
    const std::string path = writeTable("big.csv", rowCount);
    const double tenth = timeToOpen(writeTable("tenth.csv", rowCount / 10));

    // Each opening after the first replaces the sheet and the DataFrame of the one before.
    std::vector<double> openings{timeToOpen(path)};
    // The DataFrame is named after the file, big for big.csv. The shape shows that all the rows
    // have arrived before the memory is reported.
    ASSERT_EQ(python("big.shape"), "(1000000, 10)");
    report("peak memory after opening 1,000,000 rows", peakMegabytes(), 1024, {}, "MB");
    for (int reload = 2; reload <= 3; ++reload)
        openings.push_back(timeToOpen(path));
    report("peak memory after opening them for the third time", peakMegabytes(), 1024, {}, "MB");
    ASSERT_EQ(python("big.shape"), "(1000000, 10)");
    std::sort(openings.begin(), openings.end());
    const double opening = openings[1];

    const double reading = milliseconds([&] { python(fmt::format("pd.read_csv('{}').shape", path)); }, 3);
    report("CSV file to sheet and DataFrame, against read_csv", opening, 1.5 * reading, reading);
    // Opening in step with the number of rows would take ten times the tenth; a fifth more is
    // allowed.
    report("the same against ten times a tenth of the rows", opening, 1.2 * 10 * tenth, 10 * tenth);

    // Rows 0, 500,000 and 999,990 stand for the start, the middle and the end of the sheet. All
    // three have the same bound, so the cost of a repaint may not grow with the distance from the
    // top.
    for (const int firstRow : {0, rowCount / 2, rowCount - 10}) {
        curSheetSlot().firstRow = firstRow;
        report(fmt::format("repaint at row {}", firstRow), milliseconds([] { shell().redraw(Pane::Sheet); }, 9), 16);
    }

    openDataSlot("big", SlotOpen::Replace);
    // This writes over big.csv, so it has to follow the last opening and reading of that file.
    const double writing = timeOfPython(fmt::format("big.to_csv('{}')", path));
    report("tr.gen.load, against to_csv", timeOfPython("tr.gen.load(big)"), writing, writing);
    // One more than the rows of data, as the row of column names counts too.
    ASSERT_EQ(curSheetSlot().rowCount, rowCount + 1);
    report("peak memory after tr.gen.load of them", peakMegabytes(), 1024, {}, "MB");
    const std::string saved = test::homeFolder() + "/saved.csv";
    // The answer to the file dialog has to be ready before the save asks for it.
    expectFileDialog(saved);
    report("Save Dataset As of them, against to_csv", milliseconds([] { savePyValueCsv(curSheetName()); }), writing,
           writing);
    python("column = big['a']");
    const double seriesWriting = timeOfPython(fmt::format("column.to_csv('{}')", path));
    report("tr.gen.load of a Series, against to_csv", timeOfPython("tr.gen.load(column)"), seriesWriting,
           seriesWriting);
}

// The sheets of the last run are opened before Python runs, and get their DataFrames once it does.
TEST_F(SheetsBench, AMillionRowsReopenedAtStart)
{
    start();
    python("pd.DataFrame()");
    const std::string path = writeTable("big.csv", rowCount);
    // Both halves are timed together: the sheet from the file, then the DataFrame, which is the
    // half that needs Python.
    const double opening = medianOpening([&] {
        reopenCsvFile(path);
        buildSheetFrames();
    });
    report("peak memory after reopening them at start, third time", peakMegabytes(), 1024, {}, "MB");
    ASSERT_EQ(python("big.shape"), "(1000000, 10)");
    const double reading = timeOfReading(path);
    report("CSV file reopened at start, against read_csv", opening, 1.5 * reading, reading);
}

// A package is expanded whole before anything is written, then the sheet's file is written while its rows are made.
TEST_F(SheetsBench, AMillionRowsFromAPackage)
{
    start();
    python("pd.DataFrame()");
    const std::string path = writeTable("big.csv", rowCount);
    // The entries have to be set before saveSioFile, which is given only the path of the package.
    sioEntries = {path + ";DataSpace;sheet"};
    const std::string package = test::homeFolder() + "/big.sio";
    ASSERT_TRUE(saveSioFile(package));
    const double opening = medianOpening([&] { runPackage(package); });
    report("peak memory after opening it from a package three times", peakMegabytes(), 1024, {}, "MB");
    ASSERT_EQ(python("big.shape"), "(1000000, 10)");
    const double reading = timeOfReading(path);
    report("CSV file from a package, against read_csv", opening, 1.5 * reading, reading);
}

// Text columns: an int, two quoted texts holding commas and doubled quotes, a float with two decimals and an int.
class TextColumnsBench : public SheetsBench {
protected:
    static constexpr int textRowCount = 2'000'000;

    static std::string writeTexts(const std::string& name, int rows)
    {
        const std::string path = test::writeHomeFile(name, "");
        std::ofstream file(path);
        std::mt19937 random(2);
        file << "id,name,street,price,count\n";
        for (int row = 0; row < rows; ++row) {
            // A row can read 7,"Jo, ""123""","45 St, ""B""",6.50,9 and its name is then Jo, "123"
            // once each doubled quote is read as one. A reader that split at every comma would
            // find seven fields instead of five.
            file << fmt::format("{},\"Jo, \"\"{}\"\"\",\"{} St, \"\"B\"\"\",{:.2f},{}\n", row, random() % 100000,
                                random() % 10000, (random() % 10000000) / 100.0, random() % 1000);
        }
        return path;
    }

    // Gives the expression and not its result, so that callers can add .shape or place it inside
    // another call.
    static std::string readCsv(const std::string& path) { return fmt::format("pd.read_csv('{}')", path); }

    /// The time of opening a file `times` times through the FILE menu, and of reading it with read_csv as often.
    static std::pair<double, double> timesOf(const std::string& path, int times)
    {
        // This is the total for all the openings, so it compares only with the total of as many
        // readings below.
        const double opening = milliseconds([&] {
            for (int time = 0; time < times; ++time)
                timeToOpen(path);
        });
        const double reading = milliseconds([&] {
            for (int time = 0; time < times; ++time)
                python(readCsv(path) + ".shape");
        });
        return {opening, reading};
    }
};

TEST_F(TextColumnsBench, TwoMillionRows)
{
    start();
    python("pd.DataFrame()");
    const std::string path = writeTexts("texts.csv", textRowCount);
    const double opening = medianOpening([&] { timeToOpen(path); });
    // Taken before the further loads and checks of this test, which could raise it.
    const double peak = peakMegabytes();
    // pandas, in a process of its own, keeping each frame until the next replaces it; its peak is that of its own
    // pages, which getrusage would not give after the exec
    const std::string pandasPeak = python(fmt::format(
        "import os, subprocess, sys\n"
        "print(subprocess.run([os.path.join(sys.base_prefix, 'bin', 'python3'), '-c', 'import pandas as pd\\n"
        "for _ in range(3): f = "
        "pd.read_csv(\"{0}\")\\nprint(open(\"/proc/self/status\").read().split(\"VmHWM:\")[1].split()[0])'], "
        "capture_output=True, text=True).stdout)",
        path));
    // VmHWM is given in kilobytes, hence the division. atof returns 0 for text that is no number,
    // so if the other process prints nothing, the reference is 0 and the test goes on.
    report("peak memory after opening 2,000,000 rows of texts three times", peak, 1024,
           std::atof(pandasPeak.c_str()) / 1024, "MB");
    ASSERT_EQ(python("texts.shape"), "(2000000, 5)");
    const double byWord = medianOpening([&] { python(fmt::format("tr.gen.csv('{}')", path)); });
    ASSERT_EQ(python("texts.shape"), "(2000000, 5)");
    const double reading = timeOfReading(path);
    report("CSV of text columns to sheet and DataFrame, against read_csv", opening, 1.5 * reading, reading);
    report("the same through tr.gen.csv, against read_csv", byWord, 1.5 * reading, reading);
    // assert_frame_equal raises when the frames differ, and then the word same is not printed.
    // This compares values and column types, where the checks above compare only the shape.
    ASSERT_EQ(python(fmt::format("pd.testing.assert_frame_equal(texts, {})\nprint('same')", readCsv(path))), "same");
}

TEST_F(TextColumnsBench, ATenthAndAHundredthOfTheRows)
{
    start();
    python("pd.DataFrame()");
    const std::string tenth = writeTexts("tenth.csv", textRowCount / 10);
    const std::string hundredth = writeTexts("hundredth.csv", textRowCount / 100);
    // Three openings of 200,000 rows here, and 100 of 20,000 below. The smaller the file, the more
    // the fixed cost of an opening weighs against its rows.
    const auto [tenthOpening, tenthReading] = timesOf(tenth, 3);
    report("a tenth of the text rows, 3 opens, against read_csv", tenthOpening, 1.5 * tenthReading, tenthReading);
    const auto [opening, reading] = timesOf(hundredth, 100);
    report("a hundredth of the text rows, 100 opens, against read_csv", opening, 1.5 * reading, reading);
}

// A frame whose columns outnumber its rows many times over.
TEST_F(SheetsBench, AWideFrameLoaded)
{
    start();
    python("wide = pd.DataFrame([list(range(100000))])");
    const double writing = timeOfPython(fmt::format("wide.to_csv('{}')", test::homeFolder() + "/wide.csv"));
    report("tr.gen.load of 1 row of 100,000 columns, against to_csv", timeOfPython("tr.gen.load(wide)"), 1.5 * writing,
           writing);
    // The columns of the sheet end at maxSheetColumns, while to_csv above writes all 100,000.
    ASSERT_EQ(curSheetSlot().columnCount, maxSheetColumns);
}

// A frame of datetimes, with a time zone and without, beside a float.
TEST_F(SheetsBench, DatetimeColumnsLoaded)
{
    start();
    // A million steps of 17 seconds cover about 197 days, so the Berlin times cross the change to
    // summer time in March. The days column holds midnights, with the 13th of each month missing,
    // so that empty values are loaded too.
    python(R"(import numpy as np
days = pd.Series(pd.date_range('2020-01-01', periods=1000000, freq='17s').normalize())
days[days.dt.day == 13] = pd.NaT
times = pd.DataFrame({
    'naive': pd.date_range('2020-01-01', periods=1000000, freq='17s'),
    'zoned': pd.date_range('2020-01-01', periods=1000000, freq='17s', tz='Europe/Berlin'),
    'days': days,
    'x': np.arange(1000000) / 7}))");
    const std::string path = test::homeFolder() + "/times.csv";
    const double writing = timeOfPython(fmt::format("times.to_csv('{}')", path));
    report("tr.gen.load of datetime columns, against to_csv", timeOfPython("tr.gen.load(times)"), 0.5 * writing,
           writing);
    ASSERT_EQ(curSheetSlot().rowCount, 1000001);
}

} // namespace
} // namespace tavrik::bench
