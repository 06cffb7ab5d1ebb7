/*
 * Checks that the CSV text and the sheets which the workbench makes from a pandas frame are those
 * that to_csv would give. Two Python scripts build the frames: plain ones, which the workbench
 * writes itself, and others, for which it must decline so that to_csv does the work. madeText
 * returns the workbench's text and writtenText that of pandas, and firstDifference tells where
 * they part. For sheets, the stored rows are gathered first and then compared with those of an
 * import of the pandas text, since that import becomes the current sheet.
 */
#include "data/csv_import.h"
#include "data/data_slots.h"
#include "data/frame_file.h"
#include "data/python_to_sheet.h"
#include "data/sheet_rows.h"
#include "elements/node_store.h"
#include "platform/files.h"
#include "platform/text.h"
#include "pylink/python_literal.h"
#include "support/app_test.h"

namespace tavrik::test {
namespace {

using testing::HasSubstr;

// Frames whose every cell the workbench writes itself, each as hostile as its kind allows.
constexpr std::string_view plainFrames = R"(import numpy as np
texts = ['', None, float('nan'), 'plain', 'a "quoted", word', '"', ',', 'line\r\nend', 'cr\ronly', 'lf\nonly\n',
         ' lead', 'trail ', '\t tab', 'é ∑ 日本 😀', "O'Neil", '&amp; <b>', '$/x = 1', 'tr_', '\ufeffmark',
         '\x7f\x01']
floats = [1.7976931348623157e308, -1.7976931348623157e308, 5e-324, -5e-324, 2.2250738585072014e-308,
          2.225073858507201e-308, 1e16, 9999999999999998.0, 1e16 + 2, 1e-4, 0.00010000000000000002,
          9.999999999999999e-05, 1e-5, 0.1 + 0.2, -0.0, 0.0, float('inf'), -float('inf'), float('nan'), 123.0,
          1e15 + 0.5, 1 / 3, 2.0 ** 53, 2.0 ** 63, 1e21, 1e22, 1e100, 12345678901234567890.0, 0.000123, -42.5]
n = len(floats)
tr_plain = {
    'hostile': pd.DataFrame({
        'tr_text': [texts[i % len(texts)] for i in range(n)],
        'tr_': floats,
        'k, "x"': range(-3, n - 3),
        '$/name': [i % 3 == 0 for i in range(n)],
        'wide': [np.iinfo(np.int64).min, np.iinfo(np.int64).max] * (n // 2),
        'unsigned': np.array([np.iinfo(np.uint64).max, 0] * (n // 2), np.uint64),
        'é "ü"': np.arange(n, dtype=np.int8),
        'small': np.arange(n, dtype=np.uint16),
        '': [None] * n,
        7: np.arange(n, dtype=np.int32),
        1.5: [texts[(i * 7) % len(texts)] for i in range(n)]}),
    'named_index': pd.DataFrame({'a': floats}, index=pd.Index(range(n, 0, -1), name='tr_index')),
    'text_index': pd.DataFrame({'a': range(4)}, index=pd.Index(['x,y', None, '"q"', '\ufeffb'], name='\ufeffwho')),
    'unsigned_index': pd.DataFrame({'a': [1.5, 2.5]}, index=np.array([2 ** 64 - 1, 3], np.uint64)),
    'repeated_names': pd.DataFrame([[1, 'x', 2.5]], columns=['a', 'a', 'a']),
    'no_rows': pd.DataFrame({'a': pd.Series([], dtype=float), 'b': pd.Series([], dtype=object)}),
    'no_columns': pd.DataFrame(index=range(3)),
    'empty': pd.DataFrame(),
    'one_text': pd.DataFrame({'t': ['', None, 'x', '"']}),
    'one_float': pd.DataFrame({'f': [float('nan'), 1.0, -0.0]}),
    'all_missing': pd.DataFrame({'t': [None, float('nan')], 'f': [float('nan')] * 2}),
    'booleans': pd.DataFrame({'b': [True, False, True]}),
}
# Datetimes, as to_csv writes each chunk of a column: dates alone when all are at midnight, else to the finest
# fraction of a second among them; with a time zone each as str writes it.
import datetime
moments = pd.to_datetime(['2024-03-31 01:59:59', None, '1969-12-31 23:59:59.5', '1800-01-01', '2200-12-31 23:59:58',
                          '2000-02-29 12:00:00.000001', '1900-03-01 00:00:00.000000001', '2024-10-27 02:30:00'] * 10000)
days = pd.Series(pd.to_datetime(['1999-12-31', '2024-02-29', None, '1970-01-01'] * 20000))
days[70000] = pd.Timestamp('2024-01-01 00:00:01')  # past the first chunks
tr_plain['datetimes'] = pd.DataFrame({
    'moments': moments, 'days': days[:80000],
    'seconds': moments.floor('s'), 'milliseconds': moments.floor('ms'), 'microseconds': moments.floor('us'),
    'berlin': moments.tz_localize('Europe/Berlin', ambiguous='NaT', nonexistent='NaT'),
    'utc': moments.tz_localize('UTC'),
    'india': moments.tz_localize(datetime.timezone(datetime.timedelta(hours=5, minutes=30))),
    'samoa': moments.tz_localize('UTC').tz_convert('Pacific/Apia'),
    'west': moments.tz_localize(datetime.timezone(datetime.timedelta(hours=-3, minutes=-30)))})
tr_plain['one_date'] = pd.DataFrame({'d': pd.to_datetime(['2024-01-02', None])})
# Many values, chosen at random: any bit pattern of a float, decimals of any length, whole numbers of any size.
random = np.random.default_rng(7)
bits = random.integers(0, 2 ** 63, 200000, dtype=np.int64) * random.choice([1, -1], 200000)
scale = 10.0 ** random.integers(0, 12, 200000)
tr_plain['random'] = pd.DataFrame({
    'bits': bits.view(np.float64),
    'decimals': np.round(random.uniform(-1e6, 1e6, 200000) * scale) / scale,
    'scaled': random.standard_normal(200000) * 10.0 ** random.integers(-30, 30, 200000),
    'whole': bits,
    'unsigned': bits.view(np.uint64),
    'text': [str(value) for value in random.integers(-10 ** 6, 10 ** 6, 200000)]})
print(len(tr_plain))
)";

// Frames that to_csv writes in its own way, that the file cannot hold, or that to_csv writes sooner, as a wide frame of
// few rows.
constexpr std::string_view otherFrames = R"(import datetime
tr_other = {
    'odd_offset': pd.DataFrame({'d': pd.to_datetime(['2024-01-02 03:04:05']).tz_localize(
        datetime.timezone(datetime.timedelta(seconds=30)))}),
    'category': pd.DataFrame({'c': pd.Categorical(['a', 'b'])}),
    'mixed': pd.DataFrame({'m': ['a', 1]}),
    'float32': pd.DataFrame({'f': np.array([0.1, 2.5], np.float32)}),
    'complex': pd.DataFrame({'c': [1 + 2j, 3j]}),
    'nullable': pd.DataFrame({'i': pd.array([1, None], dtype='Int64')}),
    'float_index': pd.DataFrame({'a': [1, 2]}, index=[0.5, 1.5]),
    'two_level_index': pd.DataFrame({'a': [1, 2]}, index=pd.MultiIndex.from_tuples([(1, 'x'), (2, 'y')])),
    'two_level_names': pd.DataFrame([[1, 2]], columns=pd.MultiIndex.from_tuples([('a', 'x'), ('a', 'y')])),
    'zero_character': pd.DataFrame({'t': ['a', 'b\0c']}),
    'wide_few_rows': pd.DataFrame([list(range(300))] * 2),
}
print(len(tr_other))
)";

class FrameFiles : public AppTest {
protected:
    void SetUp() override { start(); }

    /// Whether Python wrote the frame file of `call`'s value, and the CSV text made of it.
    static std::pair<bool, std::string> madeText(std::string_view call)
    {
        // Each call reuses this path, so the file of the call before is removed first; otherwise a
        // write that fails could be hidden by the old frame's text.
        const std::string path = homeFolder() + "/made.frame";
        removeFile(path);
        // The call is itself the format string, and its {} takes the path. A brace anywhere else
        // in it, say from a frame's name, would be read as a placeholder too.
        const std::string write = fmt::format(fmt::runtime(call), pythonLiteral(path));
        const bool written = python(fmt::format("print(__import__('pytavrik').{})", write)) == "True";
        std::string text;
        FrameFile file(path);
        const bool read = file.read(
            [&](std::string_view piece) {
                // A piece ends where a row ends, so a reader can import it without waiting for the
                // next one. Line breaks inside quoted cells may occur within it as well.
                EXPECT_TRUE(piece.ends_with("\r\n"));
                text += piece;
                return true;
            },
            true);
        // The text counts only when the flag is true: a declined frame gives false, whatever was
        // gathered.
        return {written && read, text};
    }

    /// The CSV text that `pytavrik.function` has to_csv write for `value`.
    static std::string writtenText(std::string_view function, std::string_view value)
    {
        const std::string path = homeFolder() + "/written.csv";
        python(fmt::format("__import__('pytavrik').{}({}, {})", function, value, pythonLiteral(path)));
        return readTextFile(path).value_or("(nothing)");
    }

    /// Where two texts part, with the lines there.
    static std::string firstDifference(std::string_view ours, std::string_view theirs)
    {
        // With both ends given, the comparison stops at the end of the shorter text, so a text
        // that is merely the beginning of the other still counts as different.
        const auto [mine, pandas] = std::mismatch(ours.begin(), ours.end(), theirs.begin(), theirs.end());
        if (mine == ours.end() && pandas == theirs.end())
            return "same";
        const std::size_t at = static_cast<std::size_t>(mine - ours.begin());
        // The search starts one byte before the difference, so that a line break which itself
        // differs belongs to the line it ends. For "a\n1,2\n" against "a\n1,3\n" the texts part at
        // byte 4, the break found is byte 1, and the excerpt starts at byte 2.
        const std::size_t line = ours.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t start = line == std::string_view::npos ? 0 : line + 1;
        // Up to the difference both texts are equal, so the start of the line found in ours holds
        // for theirs too. The excerpt runs 40 bytes past the difference, and {:?} escapes line
        // breaks and quotes, which are often what differs.
        return fmt::format("at byte {}: ours {:?}, pandas {:?}", at, ours.substr(start, at - start + 40),
                           theirs.substr(start, at - start + 40));
    }

    static std::vector<std::string> frameNames(std::string_view table)
    {
        // Joining a dict goes through its keys, so this lists the frames by name, one to a line. A
        // name with a line break in it would come apart here.
        const std::string listed = python(fmt::format("print('\\n'.join({}))", table));
        std::vector<std::string> names;
        for (const std::string_view name : split(listed, '\n'))
            names.emplace_back(trim(name));
        return names;
    }
};

/// The stored lines of the current sheet's rows.
std::vector<std::string> rowLines()
{
    // The lines are copied into strings of their own, so that they can still be compared after
    // another import has changed the current sheet. The first line is that of the column names.
    const std::span<const NodeId> rows = sheetRows(curSheetSlot().root);
    std::vector<std::string> lines(rows.size());
    std::transform(rows.begin(), rows.end(), lines.begin(), lineOf);
    return lines;
}

// The workbench writes the CSV text of a plain frame itself, from the cells that Python hands over unconverted: it
// must be, byte for byte, the text that the installed pandas writes, with the index and without, and for a Series.
TEST_F(FrameFiles, APlainFrameGivesTheTextThatToCsvWrites)
{
    // Twelve frames come from the dict itself, and datetimes, one_date and random are added after
    // it. The count is printed last, so it also shows that the script ran to its end; a frame
    // added there must be counted here.
    ASSERT_EQ(python(plainFrames), "15");
    for (const std::string& name : frameNames("tr_plain")) {
        const std::string frame = fmt::format("tr_plain[{}]", pythonLiteral(name));
        const auto [withIndex, text] = madeText("write_frame_file(" + frame + ", {})");
        // False would mean that the workbench left this frame to to_csv, which a plain frame must
        // not need.
        EXPECT_TRUE(withIndex) << name;
        EXPECT_EQ(firstDifference(text, writtenText("write_frame", frame)), "same") << name;

        // Without the index the first column starts each row, so its quoting and its missing
        // values are tried in a place that the index held before.
        const auto [withoutIndex, values] = madeText("write_frame_file(" + frame + ", {}, index=False)");
        EXPECT_TRUE(withoutIndex) << name;
        EXPECT_EQ(firstDifference(values, writtenText("write_frame_values", frame)), "same") << name;

        // A frame without columns, as no_columns and empty are, has no last column to take as a
        // Series; iloc would raise an error.
        if (python(fmt::format("print({}.shape[1])", frame)) != "0") {
            // The column is taken by position because a name may occur more than once: in
            // repeated_names, 'a' would give a frame of three columns instead of a Series.
            const std::string series = frame + ".iloc[:, -1]";
            const auto [asSeries, seriesText] = madeText("write_series_file(" + series + ", {})");
            EXPECT_TRUE(asSeries) << name;
            EXPECT_EQ(firstDifference(seriesText, writtenText("write_series", series)), "same") << name;
        }
    }
}

// Other frames are written by to_csv as before, and a frame that to_csv cannot write fails as it did.
TEST_F(FrameFiles, AnyOtherFrameIsWrittenByToCsv)
{
    // As above, the count shows that the whole script ran; it has to change with the dict.
    ASSERT_EQ(python(otherFrames), "11");
    for (const std::string& name : frameNames("tr_other")) {
        const std::string frame = fmt::format("tr_other[{}]", pythonLiteral(name));
        // Python must answer that it wrote no frame file, since that answer is what leaves the
        // frame to to_csv.
        EXPECT_FALSE(madeText("write_frame_file(" + frame + ", {})").first) << name;
        // This frame gives no sheet to compare; its error is checked after the loop.
        if (name == "zero_character")
            continue;
        // The sheet takes the name of the variable, so each frame is first given the same plain
        // name.
        python(fmt::format("shown = {}", frame));
        python("tr.gen.load(shown)");
        ASSERT_EQ(curSheetName(), "shown") << name;
        // Gathered before the import below, which makes "written" the current sheet and would
        // leave nothing of "shown" to read.
        const std::vector<std::string> rows = rowLines();
        ASSERT_TRUE(importCsvText(writtenText("write_frame", "shown"),
                                  {.source = "written", .numberRows = false, .keepMarks = true}));
        // Compared as a bool, so that a failure prints the frame's name and not two whole sheets.
        EXPECT_TRUE(rowLines() == rows) << name;
    }

    // Python sees '\0' here, a character of value zero inside the text of a cell.
    python("shown = pd.DataFrame({'t': ['a', 'b\\0c']})");
    clearTrace();
    python("tr.gen.load(shown)");
    EXPECT_THAT(traceErrors(), HasSubstr("it is not text"));

    // A lone surrogate is valid in a Python string but has no UTF-8 form, so the text fails while
    // it is being encoded.
    python("shown = pd.DataFrame({'t': ['a', 'b\\udc00c']})");
    clearTrace();
    python("tr.gen.load(shown)");
    EXPECT_THAT(traceErrors(), HasSubstr("surrogates not allowed"));
    // The last import of the loop left "written" as the current sheet, and neither failed load may
    // have replaced it.
    EXPECT_EQ(curSheetName(), "written") << "no sheet is made";
}

// The sheet of a plain frame is the one that its text gives, also across blocks of the file; so are the sheets of
// the gen words that fill a sheet from a frame and load a Series.
TEST_F(FrameFiles, APlainFrameGivesTheSheetOfItsText)
{
    // Odd rows carry a quoted line break and 200 more letters, about 12 MB over 60000 rows, so
    // rows of uneven length fall across the borders of the blocks. Texts repeat after 10 rows and
    // floats after 6, so each pairing that occurs comes back after 30.
    python(R"(texts = ['plain', 'a "quoted", word', 'line\r\nend', 'cr\ronly', 'lf\nonly\n', 'é ∑ 日本', '"', ',', ' ',
         '$/x']
n = 120000
h = pd.DataFrame({'tr_text': [texts[i % 10] + str(i) + ('\r\n' + 'z' * 200 if i % 2 else '') for i in range(n)],
                  'tr_': [[float('nan'), 1e308, 5e-324, -0.0, 1 / 3, -2.5e-300][i % 6] for i in range(n)],
                  'k, "x"': range(n)}))");
    // Shows that the workbench writes this frame itself. Were it left to to_csv, the comparison
    // below would set pandas against pandas and prove nothing.
    ASSERT_TRUE(madeText("write_frame_file(h, {})").first);
    python("tr.gen.load(h)");
    ASSERT_EQ(curSheetName(), "h");
    const std::vector<std::string> rows = rowLines();
    // 120000 rows and the line of column names; line breaks inside cells must not add rows.
    ASSERT_EQ(rows.size(), 120001u);
    ASSERT_TRUE(
        importCsvText(writtenText("write_frame", "h"), {.source = "written", .numberRows = false, .keepMarks = true}));
    EXPECT_TRUE(rowLines() == rows);

    ASSERT_TRUE(fillSheetFromFrame("h"));
    const std::vector<std::string> filled = rowLines();
    // A filled sheet leaves out the index, so it is compared with the text of the values alone,
    // read with the programRows dialect.
    ASSERT_TRUE(importCsvText(writtenText("write_frame_values", "h"),
                              {.source = "written", .dialect = {.programRows = true}, .keepMarks = true}));
    EXPECT_TRUE(rowLines() == filled);

    // The labels try a comma and a missing value in the index, which is written as the first
    // column.
    python("s = pd.Series([1.5, float('nan'), -0.0], index=['a', 'b,c', None], name='tr_s')");
    clearTrace();
    python("tr.gen.load(s)");
    EXPECT_EQ(traceErrors(), "");
    // A Series goes to the slot kept for it, not to a sheet named after the variable. Row 0 holds
    // the column names, so row 1 is the first value with its label.
    EXPECT_THAT(lineOf(sheetRows(dataSlots()[dataSlots().series].root)[1]), HasSubstr("a,1.5"));

    // A frame wider than the sheet can show says so.
    python("w = pd.DataFrame([[1.0] * 5000] * 3)");
    clearTrace();
    python("tr.gen.load(w)");
    ASSERT_EQ(curSheetName(), "w");
    EXPECT_EQ(traceErrors(),
              "The sheet \"w\" shows the first 4095 of the 5000 columns of the DataFrame, which holds them all.\n");
    // Cleared so that the same message, expected once more, can come only from the fill.
    clearTrace();
    python("tr.gen.fill(w)");
    EXPECT_EQ(traceErrors(),
              "The sheet \"w\" shows the first 4095 of the 5000 columns of the DataFrame, which holds them all.\n");
}

} // namespace
} // namespace tavrik::test
