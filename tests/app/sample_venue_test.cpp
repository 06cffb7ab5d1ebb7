// Every Operator of the sample venue, against the same call written by hand.

#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "elements/element_rows.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "panels/view/panel_clicks.h"
#include "panels/view/panel_view.h"
#include "platform/files.h"
#include "platform/text.h"
#include "pylink/python_literal.h"
#include "shell/operations.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"
#include "support/canvas_test.h"
#include "ui/views.h"

#include <map>

namespace tavrik::test {
namespace {

using testing::HasSubstr;

/// Columns of homes.csv, by position. A sheet's field 0 is its row number.
enum Column { None, Week, District, Yard, Rooms, Area, Age, Price, Sold };

// Columns are given by position and not by name, so that one table of expectations serves for the
// sample's own header and for the awkward one.
struct Expectation {
    // Empty stands for the whole table: mark() then marks no X in the sheet and sets xs to
    // list(d).
    std::vector<Column> xs;
    // None where the call takes no Y. The Python names y and Y then fall on the last column, as
    // d.columns[0 - 1] is d.columns[-1], so such a call must not use them.
    Column y;
    /// What the Operator must print. It sees the table d, the names xs, x, y and z, and the columns X, Y and Z.
    std::string_view python;
    // Stands after python so that an entry can leave it out, as those without a group do.
    Column z = None;
};

// Keyed by the title of the row. The calls share one interpreter and run in panel order, not in
// the order of the map: "Plot its residuals" and "Show its odds ratios" use the fit that the
// regression before them assigned. mark() sorts xs by position, so {Area, District, Price}, which
// is 5, 2, 7, arrives as District, Area, Price, and xs[1:] drops the district.
const std::map<std::string, Expectation> expectations = {
    {"Summary statistics", {{Area, Age}, None, "print(d[xs].describe().round(3).T)"}},
    {"Missing values",
     {{}, None, "print(pd.DataFrame({'missing': d.isna().sum(), 'percent': (100 * d.isna().mean()).round(1)}))"}},
    {"Correlation", {{Area, District, Price}, None, "print(d[xs[1:]].corr().round(3))"}},
    {"Count the values", {{District}, None, "print(X.value_counts())"}},
    {"Cross-tabulate with Y", {{District}, Sold, "print(pd.crosstab(X, Y, margins=True))"}},
    {"Rows with the largest X", {{Area}, None, "print(d.nlargest(5, x))"}},
    {"Rows with the smallest X", {{Area}, None, "print(d.nsmallest(5, x))"}},
    {"Aggregate Y by X",
     {{District, Yard}, Area, "print(d.groupby(xs)[y].agg(['count', 'mean']).round(3).reset_index())"}},
    {"Sort by X", {{Rooms, Price}, None, "print(d.sort_values(xs))"}},
    {"Rows with X in a range", {{Area}, None, "print(d[(X >= 0) & (X <= 100)])"}},
    {"Rows that match", {{}, None, "print(d[:10])"}},
    {"Complete rows", {{}, None, "print(d.dropna())"}},
    {"Histogram of X", {{Area}, None, "draw(lambda: X.plot.hist(bins=15, edgecolor='white'), x, 'Frequency')"}},
    {"Scatter plot", {{Area}, Price, "draw(lambda: d.plot.scatter(x, y, alpha=0.7), x, y)"}},
    {"Scatter plot by group Z",
     {{Area},
      Price,
      "draw(lambda: ([plt.scatter(g[x], g[y], label=n, alpha=0.7) for n, g in d.groupby(z)], plt.legend(title=z)), x, "
      "y)",
      District}},
    {"Line plot of mean Y", {{Week}, Price, "draw(lambda: d.groupby(x)[[y]].mean().plot(), x, '')"}},
    {"Box plot of Y by X", {{District}, Area, "draw(lambda: plt.boxplot(groups(), labels=sorted(set(X))), x, y)"}},
    {"t-test of two groups",
     {{Yard},
      Area,
      "print(Y.groupby(X).agg(['count', 'mean', 'std']))\n"
      "row('t-test', 't p', stats.ttest_ind(*groups(), equal_var=False))"}},
    {"One-way ANOVA",
     {{District},
      Area,
      "table = sm.stats.anova_lm(sm.formula.ols('y ~ C(x)', {'x': X, 'y': Y}).fit())\n"
      "assert np.isclose(table['F'].iloc[0], stats.f_oneway(*groups())[0])\nprint(table)"}},
    {"Correlation test", {{Area}, Age, "row('Pearson', 'r p', stats.pearsonr(full[x], full[y]))"}},
    {"Paired t-test", {{Area}, Age, "row('paired', 't p', stats.ttest_rel(full[x], full[y]))"}},
    {"Chi-square test", {{Yard}, Sold, "row('independence', 'chi2 p df', stats.chi2_contingency(pd.crosstab(X, Y)))"}},
    {"Linear regression",
     {{District, Area, Age},
      Price,
      "terms = pd.get_dummies(full[xs], drop_first=True).astype(float)\n"
      "fit = sm.OLS(full[y], sm.add_constant(terms)).fit()\nprint(fit.summary())"}},
    {"Plot its residuals",
     {{District, Area, Age},
      Price,
      "draw(lambda: (plt.scatter(fit.fittedvalues, fit.resid, alpha=0.7), plt.axhline(0, color='grey')),"
      " 'fitted', 'residual')"}},
    {"Logistic regression",
     {{Area, Price},
      Sold,
      "outcome = (full[y] == 'yes').astype(float).rename(y + '_yes')\n"
      "fit = sm.Logit(outcome, sm.add_constant(full[xs])).fit(disp=False)\nprint(fit.summary())"}},
    {"Show its odds ratios",
     {{Area, Price},
      Sold,
      "low, high = fit.conf_int().values.T\n"
      "print(np.exp(pd.DataFrame({'odds ratio': fit.params, '2.5%': low, '97.5%': high})))"}},
};

/// A figure prints the digest of its pixels, so that it can be compared like any other result.
constexpr std::string_view helpers = R"(
import hashlib
from scipy import stats
def tr_draw(source):
    pixels, size = plt.gcf().canvas.print_to_buffer()
    print('figure', size, hashlib.sha1(pixels).hexdigest())
    plt.close('all')
def draw(plot, xlabel, ylabel):
    with plt.style.context(['ggplot', {'figure.figsize': (6.4, 3.6), 'figure.autolayout': True}]):
        plot(), plt.xlabel(xlabel), plt.ylabel(ylabel)
        tr_draw(plt)
def groups():
    return [Y[X == value].dropna() for value in sorted(set(X))]
def row(name, columns, values):
    print(pd.DataFrame(dict(zip(columns.split(), values)), index=[name]))
)";

// Holds the two sides of the comparison in step: load() gives the same file to the sheet and to
// the Python frame d, and mark() chooses the same columns in both. A test therefore calls start(),
// load(), mark() and openPanel() before it clicks a row.
class SampleVenue : public CanvasTest {
protected:
    void load(const std::string& path)
    {
        drop({path});
        // Reading the file and defining the helpers prints nothing, so whatever comes back here is
        // an error. A failure leaves load() alone; the test that called it goes on.
        ASSERT_EQ(python(std::string(helpers) + "d = pd.read_csv(" + pythonLiteral(path) + ")\n"), "");
    }

    static std::string samplePath() { return dataRoot() + "/DataSpace/homes.csv"; }
    static void openPanel(const std::string& name) { shell().operations().selectByName("@sample/ANALYSIS/" + name); }

    /// Marks the columns in the sheet, and names them for the hand-written call.
    static void mark(const std::vector<Column>& xs, Column y, Column z = None)
    {
        auto& marks = curSheetSlot().columnMark;
        // Marks stay from one row to the next, so those of the row before are wiped first.
        marks.fill(ColumnMark::None);
        for (const Column x : xs)
            marks[x] = ColumnMark::X;
        marks[y] = ColumnMark::Y;
        marks[z] = ColumnMark::Z;
        // A y or z of None has just put its mark on field 0, the row number. This takes it off
        // again, and so has to come after both.
        marks[None] = ColumnMark::None;
        // Sheet positions count from 1 and pandas columns from 0, hence the i - 1: Area, 5, is
        // d.columns[4]. With no xs the empty list is false, and "or list(d)" takes the whole
        // header. full leaves out the rows that lack a value in xs or y, for the calls that need
        // complete pairs.
        python(fmt::format("xs = [d.columns[i - 1] for i in sorted([{}])] or list(d)\n"
                           "x, y, z = xs[0], d.columns[{} - 1], d.columns[{} - 1]\n"
                           "X, Y, Z, full = d[x], d[y], d[z], d.dropna(subset=xs + [y])\n",
                           fmt::join(std::vector<int>(xs.begin(), xs.end()), ","), int{y}, int{z}));
    }

    /// Clicks a row's text, after the group that pops it up, if any. Returns what that prints.
    static std::string clickRow(int row)
    {
        // A row inside a frame shows once the frame's parent row was clicked. The call repeats
        // itself for frames within frames, from the outermost inwards.
        if (const Element& frame = elem(elem(row).localParent); frame.is(ElemType::Frame))
            clickRow(frame.localParent);
        // Cleared after the clicks on the groups, so that the returned text is that of this row
        // alone.
        clearTrace();
        // The click below goes by the row's coordinates, so the panel is laid out anew before they
        // are read.
        views().panel->redraw();
        clickPanel({elem(row).right - 6, elem(row).top + 12}, shell().panelState());
        return std::string(trim(trace()));
    }

    /// A regression's summary says when it was made.
    static std::string withoutClock(std::string_view text)
    {
        // The whole line goes, with what stands beside the date or time on it, so both sides of a
        // comparison have to pass through here.
        std::string kept;
        for (const std::string_view line : splitLines(text))
            if (!line.starts_with("Date:") && !line.starts_with("Time:"))
                kept.append(line).append("\n");
        return kept;
    }

    // Goes through the panels row by row, marks the columns that the row's expectation names,
    // clicks it and compares the print with that of the hand-written call.
    static void checkEveryOperator()
    {
        std::size_t checked = 0;
        for (const char* panel : {"Describe", "Reshape", "Plots", "Tests", "Regression"}) {
            openPanel(panel);
            for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row) {
                if (!elem(row).is(ElemType::Operator) && !elem(row).is(ElemType::Execute))
                    continue;
                SCOPED_TRACE(elemTitle(row));
                // Stops at a row without an expectation, since at() would throw. A new Operator on
                // these panels thus needs an entry in the table.
                ASSERT_TRUE(expectations.contains(elemTitle(row)));
                const Expectation& expected = expectations.at(elemTitle(row));
                mark(expected.xs, expected.y, expected.z);
                const std::string printed = clickRow(row);
                // Two empty prints would agree with each other, so the comparison below proves
                // something only if there is one.
                EXPECT_NE(printed, "");
                EXPECT_EQ(withoutClock(printed), withoutClock(python(expected.python)));
                EXPECT_EQ(traceErrors(), "");
                ++checked;
            }
        }
        // The other direction of the lookup above: an entry whose row has gone from the panels
        // leaves the count short.
        EXPECT_EQ(checked, expectations.size());
    }
};

TEST_F(SampleVenue, EveryOperatorAgreesWithPythonOnTheSample)
{
    start();
    load(samplePath());
    checkEveryOperator();
}

// The expected calls take the names from d.columns, so they hold for this header too, as long as
// it keeps the order of the columns.
TEST_F(SampleVenue, EveryOperatorAgreesWithPythonOnAwkwardNames)
{
    start();
    const std::string sample = readFile(samplePath()).value();
    // Among these are a number, a comma within quotes, a Python keyword, quotes of both kinds, a
    // backslash followed by n, which the raw string keeps as two characters, and the name of a
    // DataFrame method. They replace the header alone: the text from the first line break on stays
    // as it is.
    const std::string names = R"x(2024,"part, of town",class,it's #rooms,area (m²),"age ""<y>"" & \n",cost$x,count)x";
    // The sheet's DataFrame has the names as pandas reads them, which the Operators' programs quote.
    load(writeHomeFile("2nd list-of homes.csv", names + sample.substr(sample.find('\n'))));
    checkEveryOperator();
}

TEST_F(SampleVenue, ControlsReachTheCall)
{
    start();
    load(samplePath());
    mark({Yard}, Price);
    openPanel("Tests");
    setBoxChecked(rowTitled("Assume equal variances"), true);
    setBoxChecked(rowTitled("Less"), true);
    const std::string test = clickRow(rowTitled("t-test of two groups"));
    // scipy assumes equal variances unless told otherwise, so the checked box shows as the absence
    // of equal_var=False, and "Less" as the alternative.
    EXPECT_THAT(test, HasSubstr(python("row('t-test', 't p', stats.ttest_ind(*groups(), alternative='less'))")));
    mark({District}, Price);
    EXPECT_THAT(clickRow(rowTitled("t-test of two groups")), HasSubstr("X must have two values, and has 4"));

    openPanel("Reshape");
    // The field is found by the text it holds, so after this line it no longer answers to "index <
    // 10".
    setFieldValue(rowTitled("index < 10"), "rooms in (1, 7) and yard == 'yes'");
    const std::string rows = clickRow(rowTitled("Rows that match"));
    EXPECT_EQ(rows, python("print(d[d.rooms.isin([1, 7]) & (d.yard == 'yes')])"));

    openPanel("Plots");
    mark({Area}, Price, District);
    const int scatter = rowTitled("Scatter plot by group Z");
    const std::string fromMarks = clickRow(scatter);
    // Without marks the row has to name the sources it lacks, which also shows that the equal
    // figure further down can't come from marks left over.
    mark({}, None);
    EXPECT_THAT(clickRow(scatter), HasSubstr("missing sources in the sheet \"homes\": X Y Z"));
    // The fields for X, Y and Z follow this row in that order, and ++field steps onto the first
    // before it is filled.
    int field = rowTitled("Other columns than the marked ones");
    for (const char* column : {"homes.area", "homes['price']", "homes.district"})
        setFieldValue(++field, column);
    // Figures print the digest of their pixels, so equal text means the same picture.
    EXPECT_EQ(clickRow(scatter), fromMarks);
}

TEST_F(SampleVenue, AListedResultCanBeAnalysedInTurn)
{
    start();
    load(samplePath());
    mark({District}, Price);
    openPanel("Reshape");
    shell().panelState().selection.element = rowTitled("Aggregate Y by X");
    shell().operations().execElement(ExecFlag::ListResult);
    // The header starts with a comma because field 0, the row number, has no name.
    EXPECT_EQ(sheetRow(1), ",district,count,mean");

    openPanel("Describe");
    const std::string summary = clickRow(rowTitled("Summary statistics"));
    // The listed sheet has one row for each of the 4 districts, so count is 4.0; the mean of its
    // own count column is 40.0, which makes 160 prices in the sample.
    EXPECT_THAT(summary, testing::ContainsRegex("count +4.0 +40.0 "));
    EXPECT_EQ(clickRow(rowTitled("Summary statistics")), summary) << "the first run must not replace the sheet's frame";
}

} // namespace
} // namespace tavrik::test
