/*
 * Checks how help texts and documentation pages become a group of elements: an operator head with
 * records for its parameters below it. The plain text tests pass a help text to
 * genPanelFromHelpText and compare the whole group, record by record, as attribute lines. The
 * class page test calls genPanelFromHelp with a HelpClass that carries the class from its first
 * call to the method's. A finished group waits in the interaction's drop, which a refused text
 * must leave alone. Shorter tests cover dotted names, the assist's cut of an expression and the
 * helpers for page texts.
 */
#include "venue_test.h"

#include "elements/attr_line.h"
#include "elements/slot_table.h"
#include "panels/command_assist.h"
#include "panels/help_panels.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/settings.h"

namespace tavrik::test {
namespace {

using testing::ElementsAre;
class HelpDrafts : public VenueTest {
protected:
    Interaction interaction; ///< the canvas's, where a draft waits for its place
};

/// The group's head and then each record below it, in preorder.
std::vector<std::string> records(NodeId group)
{
    std::vector<std::string> lines = {lineOf(group)};
    // Held in a std::function that is captured by reference, because the lambda has to call
    // itself. Node 0 ends each row of siblings.
    const std::function<void(NodeId)> walk = [&](NodeId node) {
        for (NodeId child = firstChild(node); child; child = youngerSibling(child)) {
            lines.push_back(lineOf(child));
            walk(child);
        }
    };
    walk(group);
    return lines;
}

constexpr std::string_view addupHelp = R"(Help on function addup in module __main__:

addup(x, y, n=5, flag=True)
    Add things.
    
    Parameters
    ----------
    x : array_like
    y : array_like
    n : int, optional
    flag : bool

)";

TEST_F(HelpDrafts, AFunctionBecomesAnOperatorWithItsFields)
{
    const NodeId group = genPanelFromHelpText(interaction, "addup", RelCode::None, addupHelp, 0).group;
    ASSERT_TRUE(group);
    // The array_like parameters become the inputs $x and $y, while n and flag are gathered under
    // $q. A default moves into the record: n=5 gives the preset "5" and the code "n=". The help
    // has no Returns section, so a single record "variable" closes the group.
    EXPECT_THAT(
        records(group),
        ElementsAre(R"x(rl="1d" id="Add things." cp="$r=addup($x,$y,$q)" sy="addup(x, y, n=5, flag=True)&#x0a;addup")x",
                    R"x(rl="722 0 0 0 800012" id="" cp="x" sy="(array_like) ")x",
                    R"x(rl="822 0 0 0 800012" id="" cp="y" sy="(array_like) ")x",
                    R"x(rl="222 0 0 800 4800001" id="5" cp="n=" sy="(int, optional) ")x",
                    R"x(rl="23 0 0 0 800007" id="" cp="flag=")x", R"x(rl="2e 0 0 0 12" id="" cp="" sy="variable")x"));
    EXPECT_EQ(interaction.drop.node, group) << "the draft waits to be dropped";
    EXPECT_EQ(interaction.state, UiState::MovePending);
}

constexpr std::string_view interpHelp = R"(Help on function interp in module demo:

interp(values: 'ArrayLike', axis: 'int' = -1, kind='linear', copy=True, *, fill="q\"uote")
    returns the values, interpolated.
    Returns a new array.
    
    Parameters
    ----------
    values, other : array_like
        The samples.
    axis : int or None, optional
        Axis to work along.
    kind : {'linear', 'cubic'}
        How to join them.
    method : str
        Either 'nearest' or 'linear', or 'nearest'.
    copy : bool, optional
        whether to copy.
    fill : object
    
    Returns
    -------
    low : ndarray
        The low ends.
    high : ndarray
        The high ends.
    
    Copyright 2020 nobody; nothing after this line is read
    after : int
)";

TEST_F(HelpDrafts, SignaturesSectionsAndChoicesAreRead)
{
    const NodeId group = genPanelFromHelpText(interaction, "demo.interp", RelCode::None, interpHelp, 0).group;
    ASSERT_TRUE(group);
    const std::vector<std::string> lines = records(group);
    EXPECT_THAT(
        lines,
        ElementsAre(
            // Prose that begins with "Returns" is no section; the annotated signature is kept.
            R"x(rl="1d" id="Returns the values, interpolated." cp="$r=demo.interp($x,$y,$q)" sy="interp(values: 'ArrayLike', axis: 'int' = -1, kind='linear', copy=True, *, fill=&quot;q\&quot;uote&quot;)&#x0a;demo.interp")x",
            R"x(rl="722 0 0 0 800012" id="" cp="values" sy="(array_like) ")x",
            R"x(rl="822 0 0 0 800012" id="" cp="other" sy="(array_like) The samples.")x",
            R"x(rl="222 0 0 800 24800001" id="-1" cp="axis=" sy="(int or None, optional) Axis to work along.")x",
            R"x(rl="522 0 0 0 830000" id="'linear'" cp="kind=['linear', 'cubic']" sy="How to join them.")x",
            R"x(rl="522 0 0 0 40800000" id="" cp="method=['nearest','linear',]" sy="Either 'nearest' or 'linear', or 'nearest'.")x",
            R"x(rl="23 0 0 800 4800007" id="Whether to copy." cp="copy=")x",
            R"x(rl="4 0 0 0 800010" id="&quot;q\&quot;uote&quot;" cp="fill" sy="(object) ")x",
            R"x(rl="2e 0 0 0 3" id="" cp="Returns=" sy="(tuple)")x",
            R"x(rl="2e 0 0 0 800012" id="" cp="low=" sy="(ndarray) The low ends.")x",
            R"x(rl="2e 0 0 0 800012" id="" cp="high=" sy="(ndarray) The high ends. ")x"));
}

TEST_F(HelpDrafts, ShortLongAndForeignTextsMakeNoGroup)
{
    // Zeroed first, so that the check after both calls shows that neither left a draft.
    interaction.drop.node = 0;
    const HelpGroup foreign = genPanelFromHelpText(interaction, "x", RelCode::None, "no Python help", 0);
    // A text that is not Python help and one that is too long both return no group; only overflow
    // tells the caller which it was.
    EXPECT_FALSE(foreign.group || foreign.overflow);
    std::string long_text = "Help on function f:\n\nf()\n";
    for (int i = 0; i < 300; ++i)
        long_text += "    line\n";
    const HelpGroup overlong = genPanelFromHelpText(interaction, "f", RelCode::None, long_text, 0);
    EXPECT_TRUE(!overlong.group && overlong.overflow);
    EXPECT_EQ(interaction.drop.node, 0u);

    // Each part between dots must be a name: an empty part, a leading digit, a space or a call
    // makes the whole text unfit.
    for (const char* name : {"np.mean", "pd.DataFrame.sum", "x"})
        EXPECT_TRUE(isDottedName(name)) << name;
    for (const char* name : {"os.system('ls')", "np.", ".a", "a..b", "1a", "a b", ""})
        EXPECT_FALSE(isDottedName(name)) << name;
}

TEST_F(HelpDrafts, TheAssistCutsTheExpressionAtItsLastDot)
{
    // Each case holds the typed text, the expression cut from it and the index of the last dot in
    // that expression. In "(np.linalg.d" the opening bracket is kept as character 0, so the dot is
    // at 10. A blank ends the expression, which is why "np.lin # comment" leaves nothing while
    // "np.lin#comment" leaves "np.lin". A dot of 0 is ambiguous on its own: ".a" has its dot
    // there, but "(a" has none and comes back empty.
    const std::tuple<std::string_view, std::string_view, int> cases[] = {
        {"np.li", "np.li", 2},
        {"print(np.linalg.d", "(np.linalg.d", 10},
        {"x = np.", "np.", 2},
        {"np.lin#comment", "np.lin", 2},
        {"np.lin # comment", "", 0},
        {"(a", "", 0},
        {".a", ".a", 0},
    };
    for (const auto& [text, expression, dot] : cases) {
        const AssistExpression cut = assistExpression(text);
        EXPECT_EQ(cut.text, expression) << text;
        EXPECT_EQ(cut.dot, dot) << text;
    }
    const std::vector<std::string> names = {"linalg", "linspace", "log", "mean"};
    // The part after the dot picks the entry: "lo" first fits "log" at index 2. For "lin" both 0
    // and 1 fit and 1 is expected; with nothing after the dot the selection stays at 0.
    EXPECT_EQ(assistSelection(names, assistExpression("np.lo")), 2);
    EXPECT_EQ(assistSelection(names, assistExpression("np.lin")), 1) << "the search starts after the first entry";
    EXPECT_EQ(assistSelection(names, assistExpression("np.")), 0);
}

constexpr std::string_view classPage =
    R"x(<html><dl><dt><code class="descclassname">statsmodels.tsa.ar_model.</code><code class="descname">AR</code>(<em>endog</em>, <em>dates=None</em>)<a class="headerlink" href="#x">[source]</a></dt)x"
    R"x(<html><dl><dt><code class="descclassname">statsmodels.tsa.ar_model.</code><code class="descname">AR</code>(<em>endog</em>, <em>dates=None</em>)<a class="headerlink" href="#x">[source]</a></dt>
<dd><p>autoregressive AR(p) model &amp; more</p>
<table><tr><th>Parameters:</th><td><dl><dt><strong>endog</strong> : array-like</dt><dd><p>1-d endogenous response variable.</p></dd>
<dt><strong>maxlag</strong> : int</dt><dd><p>The lag.</p></dd>
<dt><strong>exog</strong> : array-like, optional</dt></dl></td></tr></table>
<p class="rubric">Methods</p>
<p><a href="statsmodels.tsa.ar_model.AR.fit.html#statsmodels.tsa.ar_model.AR.fit" title="fit">fit</a></p>
</dd></dl></html>)x";

TEST_F(HelpDrafts, AClassPageBindsItsMethodsToOneInstance)
{
    // Emptied so that the row can be compared as a whole below, without entries from an earlier
    // page.
    clearSlot(methodPageSlot);
    // With this flag off the group ends at its last parameter, so the page gives four records: the
    // head, endog, maxlag and exog.
    settings().sys2Flags.clear(Sys2::IncludeResultElements);
    const std::string address = "https://site/generated/statsmodels.tsa.ar_model.AR.html#statsmodels.tsa.ar_model.AR";
    HelpClass helpClass;
    const NodeId group = genPanelFromHelp(interaction, address, RelCode::None, classPage, 0, helpClass).group;
    ASSERT_TRUE(group);
    const std::vector<std::string> lines = records(group);
    ASSERT_EQ(lines.size(), 4u) << lines.front();
    const AttrLine head(lines[0]);
    // The class call is assigned to a generated name, TR_ and hexadecimal digits, so that method
    // operators can refer to the same object. The module path is shortened to sm.tsa.
    EXPECT_THAT(head.text("cp"), testing::MatchesRegex("TR_[0-9a-f]+=sm\\.tsa\\.AR\\(\\$x\\.tolist\\(\\),\\$q\\)"));
    EXPECT_EQ(head.text("id"), "Autoregressive AR(p) model & more");
    EXPECT_EQ(AttrLine(lines[1]).rl().type, static_cast<ElemType>(0x722));
    EXPECT_EQ(AttrLine(lines[1]).text("cp"), "endog");
    EXPECT_EQ(AttrLine(lines[2]).rl().type, static_cast<ElemType>(0x222));
    EXPECT_EQ(AttrLine(lines[3]).rl().type, static_cast<ElemType>(0x322)) << "an array after other kinds";
    EXPECT_EQ(AttrLine(lines[3]).text("cp"), "exog=");
    // The row starts with "$" and the group's node number, followed by the page's method link,
    // made absolute against the page address.
    EXPECT_EQ(slotRow(methodPageSlot).texts(),
              (std::vector<std::string>{"$" + std::to_string(group),
                                        "https://site/generated/statsmodels.tsa.ar_model.AR.fit.html"
                                        "#statsmodels.tsa.ar_model.AR.fit"}));

    // The generated name differs between runs, so it is read back from the head: everything before
    // the first equals sign.
    const std::string instance = head.text("cp").substr(0, head.text("cp").find('='));
    constexpr std::string_view methodPage =
        R"x(<dt><code class="descclassname">statsmodels.tsa.ar_model.</code><code class="descname">AR.fit</code>(<em>maxlag=None</em>)</dt><dd><p>Fit the model</p></dd>)x";
    // Copied before the next call, which is handed the same helpClass.
    const NodeId classEnd = helpClass.lastWritten;
    const NodeId method = genPanelFromHelp(interaction, "fit", RelCode::After, methodPage, classEnd, helpClass).group;
    ASSERT_TRUE(method);
    // The method is called on the class's own variable. Its one argument, maxlag=None, is not
    // written into the call.
    EXPECT_EQ(attrOf(method, "cp"), instance + ".fit()");
    EXPECT_EQ(youngerSibling(classEnd), method);
    const HelpGroup nameless =
        genPanelFromHelp(interaction, "", RelCode::None, "<p>no class name on this page at all</p>", 0, helpClass);
    EXPECT_FALSE(nameless.group || nameless.overflow);
}

TEST_F(HelpDrafts, PageTextsAreMadeAscii)
{
    // Characters above ASCII become decimal references: the bytes C3 A9 are U+00E9, hence &#233;.
    // The no-break space gets its named form instead.
    EXPECT_EQ(utf8ToNcr("a\xc3\xa9\xe2\x80\x9c\xc2\xa0z"), "a&#233;&#8220;&nbsp;z");
    // Links and headings come back in page order. The tag may be in capitals, and an anchor
    // without href adds nothing.
    EXPECT_THAT(pageLinks(R"(<A href="one.html" title="x">1</a><h2>Heading here</h2><a name="n">)"),
                ElementsAre("one.html", "Heading here"));
}

} // namespace
} // namespace tavrik::test
