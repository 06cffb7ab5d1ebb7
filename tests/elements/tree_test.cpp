/*
 * Exercises the node store from its texts up to whole rule trees. Most edits run through
 * expectEdit, which builds a tree from the short notation, applies the edit as one step, and
 * compares the shape after the edit, after undo and after redo. Nodes with the same label share
 * one continuation, written as the children of one of them, and many expected shapes show where
 * that continuation and its label go.
 */
#include "store_test.h"

#include "elements/find_path.h"
#include "elements/labels.h"
#include "elements/reduce.h"
#include "elements/slot_table.h"

#include <type_traits>

namespace tavrik::test {
namespace {

using Trees = StoreTest;

// A node is made from a number only by name, and reads as none or some node, never as a number.
static_assert(!std::is_convertible_v<int, NodeId> && !std::is_convertible_v<Word, NodeId>);
static_assert(!std::is_constructible_v<NodeId, int> && !std::is_constructible_v<NodeId, ElementRow>);
// Rows and nodes are both small numbers underneath, so passing one for the other has to fail at
// compile time.
static_assert(!std::is_convertible_v<NodeId, int> && !std::is_convertible_v<NodeId, ElementRow>);
static_assert(!std::is_constructible_v<ElementRow, NodeId> && !noNode && NodeId::fromWord(8));

TEST_F(Trees, TextsComeBackWholeAndTheirNodesAreReused)
{
    for (const size_t length : {0, 11, 12, 13, 24, 500'000}) {
        std::string bytes(length, 'x');
        // A zero byte in the middle shows that a text's end is not found by a terminator. The
        // empty text stays empty.
        bytes.replace(length / 2, 1, length ? 1 : 0, '\0');
        const TextId handle = storeText(bytes);
        EXPECT_EQ(textOf(handle), bytes);
        EXPECT_FALSE(isNode(handle));
        const size_t size = nodeStore.size();
        freeText(handle);
        // The second call must change nothing. If the same nodes were listed as free twice, the
        // two newNode calls below could return one node for both.
        freeText(handle);
        storeText(bytes);
        EXPECT_EQ(nodeStore.size(), size);
        EXPECT_NE(newNode(), newNode());
    }
    EXPECT_EQ(lineOf(NodeId::fromWord(0x0FFFFFF0)), "");
}

// The store packs the references and attribute starts that lines hold most; what comes back must be what went in,
// whatever the text holds besides, and a line of quoted fields must take fewer nodes.
TEST_F(Trees, PackedTextsComeBackByteForByte)
{
    const std::string quotes = "&quot;a, &quot;&quot;b&quot;&quot;&quot;";
    const std::string texts[] = {
        R"(rl="55" id="0,)" + quotes + R"(,1.5")",
        R"(rl="55" id="")",
        "rl=\"",
        R"(rl="1" id="&amp;&lt;&gt;&apos;&quot;" cp="x")",
        "&quot", // cut short
        "&&quot;&;&amp",
        "&amp;quot;",     // a literal reference, escaped once more
        "\x01&quot;\x06", // bytes that stand for parts in packed texts
        "&quot;\x07",
        "x&quot;" + std::string(11, 'y'), // packed to twelve bytes, one piece
        "x&quot;" + std::string(12, 'y'), // and to thirteen
        std::string("&amp;\0&gt;", 11),
        std::string(20'000, '&') + "&quot;",
        std::string(" id=\"") + "\" id=\"" + "\" id",
    };
    for (const std::string& text : texts) {
        const TextId handle = storeText(text);
        EXPECT_EQ(textOf(handle), text);
        std::string reused = "a longer text that was there before";
        fetchText(handle, reused);
        EXPECT_EQ(reused, text);
        freeText(handle);

        // Packed elsewhere in parts, cut anywhere, even inside a reference.
        const bool holdsCode = text.find_first_of("\x01\x02\x03\x04\x05\x06\x07") != std::string::npos;
        for (const size_t cut : {size_t{0}, text.size() / 2, text.size()}) {
            std::string packed;
            const bool packs = appendPacked(packed, text.substr(0, cut)) && appendPacked(packed, text.substr(cut));
            // The bytes 1 to 7 serve as codes in packed texts, so a part that holds one is
            // refused.
            EXPECT_EQ(packs, !holdsCode) << text;
            if (packs) {
                const TextId parts = storePacked(packed);
                EXPECT_EQ(textOf(parts), text);
                freeText(parts);
            }
        }
    }

    const auto wordsInUse = [] { return nodeStore.size() - freeWordCount(); };
    const size_t before = wordsInUse();
    TextId handle = storeText(texts[0]);
    // Unpacked, the text would need about one node for every 12 bytes; packing has to save at
    // least half of that.
    EXPECT_LE(wordsInUse() - before, (texts[0].size() / 12 + 1) * wordsPerNode / 2);
    replaceText(handle, texts[3]);
    EXPECT_EQ(textOf(handle), texts[3]);
}

TEST_F(Trees, EveryRelationLinksANewNode)
{
    // The new n is placed relative to a. As only child it comes between a and b, as first child it
    // stands before b, and as replacement it takes over b while a disappears.
    const std::pair<RelCode, const char*> cases[] = {
        {RelCode::Before, "R(n a(b) c)"},     {RelCode::After, "R(a(b) n c)"}, {RelCode::Parent, "R(n(a(b)) c)"},
        {RelCode::OnlyChild, "R(a(n(b)) c)"}, {RelCode::Replace, "R(n(b) c)"}, {RelCode::FirstChild, "R(a(n b) c)"}};
    for (const auto& [relation, after] : cases)
        expectEdit(
            "R(a(b) c)", [&] { insertNode(docs.journal(), R"(rl="1" id="n")", node("a"), relation); }, after);
}

TEST_F(Trees, DetachingKeepsEveryContinuation)
{
    // The children of x take its place. If x was the sole continuation of a, then a inherits the
    // label and children of x. With label 5 shared, c passes to a remaining carrier, and a label
    // with one carrier left is dropped. In the last case a and b both led to x through label 4, so
    // both now get 5.
    const std::pair<const char*, const char*> cases[] = {
        {"R(x(b c) d)", "R(b c d)"},  {"R(a(x:5(c)) b:5)", "R(a:5(c) b:5)"},
        {"R(x:5(c) b:5)", "R(b(c))"}, {"R(a:5 b:5 x:5(c))", "R(a:5(c) b:5)"},
        {"R(x:5(c) b)", "R(c b)"},    {"R(a:4(x:5) b:4 c:5(d))", "R(a:5 b:5 c:5(d))"}};
    for (const auto& [before, after] : cases)
        expectEdit(
            before, [] { detachNode(node("x")); }, after);
}

TEST_F(Trees, SubtreesMoveAndAreRenumbered)
{
    const auto move = [](const char* target, RelCode relation) {
        return [=] { moveSubtree(node("x"), node(target), relation); };
    };
    expectEdit("R(a x(y) b)", move("a", RelCode::Before), "R(x(y) a b)");
    // The old continuation b of a moves to the end of the inserted subtree. There y takes label 1
    // from a, so c still continues with b.
    expectEdit("R(a:1(b) c:1 x(y))", move("a", RelCode::OnlyChild), "R(a(x(y:1(b))) c:1)");
    expectEdit("R(a(b) x(y))", move("b", RelCode::Parent), "R(a(x(y(b))))");
    expectEdit("R(a(b) x(y))", move("a", RelCode::Replace), "R(x(y(b)))");
    expectEdit("R(a x(y) b)", move("nothing", RelCode::None), "R(a b)");
    // The target lies inside the moved subtree, so nothing may change.
    expectEdit("R(a x(y))", move("y", RelCode::After), "R(a x(y))");
    // Labels are renumbered on entering another rule, since R already uses 1 and 2: 7 becomes 3
    // and 9 becomes 4, and p and r still share theirs.
    expectEdit("R(a:1 b:2) S(x(p:7 q:9 r:7))", move("b", RelCode::After), "R(a:1 b:2 x(p:3 q:4 r:3)) S");
}

TEST_F(Trees, CopiesKeepTextsButNoUndoIdAndPassUpLinksBy)
{
    build("R(a(b:5) c:5(d))");
    // This link leads to d without making it a child of b. Neither the copy nor the freeing of a
    // may follow it, so d is still there at the end.
    setUpLink(node("b"), node("d"));
    setAttr(node("a"), "def", "kept");
    assignUndoId(node("a"));
    const NodeId copy = copySubtree(node("a"));
    EXPECT_EQ(shape(copy), "a(b:5)");
    EXPECT_EQ(lineOf(copy), R"(rl="1" id="a" def="kept")");
    EXPECT_EQ(lineOf(copyNodeLine(node("b"), false)), R"(rl="1" id="b")");
    freeSubtree(node("a"));
    EXPECT_EQ(shape(node("R")), "R(c:5(d))");
}

TEST_F(Trees, LinkCommands)
{
    const auto join = [] { joinLabels(row("y"), row("x")); };
    expectEdit("R(x(a) y(b))", join, "R(x:2 y:2(a b))");
    // Joining merges whole groups: all four nodes end with label 4, and the continuation c moves
    // to the last of them.
    expectEdit("R(x:4 a:4(c) y:5 b:5)", join, "R(x:4 a:4 y:4 b:4(c))");
    expectEdit("R(x(a(y)))", join, "R(x:2(a(y:2)))");
    expectEdit(
        "R(a(x y))", [] { appendJumpNode(row("y"), row("a")); }, "R(a:2(^:2 x y))");
    // The new succeed node stands beside x and shares the label of y, so the rule can pass over x
    // and go on as if after y.
    expectEdit(
        "R(x(y))", [] { makeJumpNode(row("x"), row("y")); }, "R(x(y:2) !:2)");
}

TEST_F(Trees, ReductionKeepsTheLanguage)
{
    const auto reduce = [] { reduceRule(row("R"), {}, {.expand = [] {}}); };
    // Alternatives with the same beginning are merged, at deeper levels too, and a repeated one is
    // dropped. Succeed moves behind the other alternatives. When a:5 meets a(b:5(c)), its direct
    // way to c is kept as a succeed node with label 5. A loop that is already reduced stays
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"R(a(b) a(c))", "R(a(b c))"},  {"R(a(b(c)) x a(b(d)))", "R(a(b(c d)) x)"},
        {"R(a b a(c))", "R(a b a(c))"}, {"R(a b a)", "R(a b)"},
        {"R(! a)", "R(a !)"},           {"R(a:5 a(b:5(c)))", "R(a(b:5 !:5(c)))"},
        {"R(!(a) b)", "R(b a)"},        {"R(a:5(^:5 b !))", "R(a:5(^:5 b !))"}};
    for (const auto& [before, after] : cases)
        expectEdit(before, reduce, after);

    // Nodes with equal titles stay apart if their programs or their flags differ.
    for (const char* differing : {R"(rl="1" id="a" cp="go")", R"(rl="1 0 0 2000" id="a")"}) {
        const NodeId rule = build("R(a(b) a(c))");
        setLine(node("a"), differing);
        reduce();
        EXPECT_EQ(shape(rule), "R(a(b) a(c))");
    }
}

TEST_F(Trees, LeftRecursionBecomesALoop)
{
    const auto fold = [] { foldRecursion(firstDocumentRow, {.expand = [] {}}); };
    // the loop comes back from the ends of its body, as "R ::= a { b }* ;" reads
    expectEdit("R(R(b) a)", fold, "R(a(^:3 b:3 !))");
    expectEdit("R(a c R(b))", fold, "R(a:2 c:2(^:3 b:3 !))");
    // After b the rule continued with z through label 5. Once b is inside the loop it needs its
    // own z, whose label 3 leads back to the jump.
    expectEdit("R(R(b:5) a:5(z))", fold, "R(a(z(^:3 b(z:3) !)))");
    expectEdit("R(R(b c) a)", fold, "R(a(^:3 b:3 c:3 !))");
    expectEdit("R(a b)", fold, "R(a b)");
    EXPECT_EQ(errors, "");
    // Two recursive alternatives are refused with a message, and the rule is left as it was.
    expectEdit("R(R(a) R(b) c)", fold, "R(R(a) R(b) c)");
    EXPECT_EQ(errors, "This rule must first be reduced.\n");
}

TEST_F(Trees, ANewEditDropsWhatCouldBeRedone)
{
    const NodeId rule = build("R(a)");
    insertNode(docs.journal(), R"(rl="1" id="b")", node("a"), RelCode::After);
    EXPECT_TRUE(undoEdit(docs.journal()));
    EXPECT_FALSE(undoEdit(docs.journal()));
    insertNode(docs.journal(), R"(rl="1" id="c")", node("a"), RelCode::After);
    EXPECT_FALSE(redoEdit(docs.journal()));
    EXPECT_EQ(shape(rule), "R(a c)");
}

TEST_F(Trees, DocumentsAreDeletedByTheirWholeName)
{
    for (const char* name : {"a.html", "a.htm", "b.xml"}) {
        docs.init(docs.userEnd++, name, name);
        docs.slot(docs.userEnd - 1).addNode(name, 0);
    }
    docs.live = DocSlotId(2);
    EXPECT_FALSE(docs.remove("a.h"));
    EXPECT_TRUE(docs.remove("a.htm"));
    EXPECT_EQ(docs.userEnd, DocSlotId(2));
    EXPECT_EQ(lineOf(firstChild(docs.root(DocSlotId(0)))), "a.html");
    // Removing slot 1 moves b.xml down from slot 2, and the live slot has to move with it.
    EXPECT_EQ(lineOf(firstChild(docs.root(docs.live))), "b.xml");
    EXPECT_EQ(findByKind("b"), docs.root(DocSlotId(1)));
}

TEST_F(Trees, PathsSelectNodes)
{
    docs.init(DocSlotId(0), "/tmp/page.xml", "");
    readElemText(docs.slot(DocSlotId(0)), R"(<a><b k="1"/><c><b k="x/y"/></c><b k="3"/><bb/></a>)");
    // A plain step looks among direct children, so b finds nothing at the top. A leading slash
    // searches at every depth, where the second b is the one inside c. The slash within brackets
    // belongs to the searched text and does not split the path.
    const std::pair<const char*, const char*> cases[] = {{"a/b", R"(b k="1";b k="3";)"}, {"a/b[2]", R"(b k="3";)"},
                                                         {"a/c/*", R"(b k="x/y";)"},     {"/b[2]$1", R"(b k="x/y";)"},
                                                         {"/[x/y]", R"(b k="x/y";)"},    {"b", ""}};
    for (const auto& [path, expected] : cases) {
        ASSERT_TRUE(findPath(SlotContent::Nodes, std::string("//tmp/page.xml/") + path, firstQuerySlot));
        std::string titles;
        for (const Word found : slotRow(firstQuerySlot).words())
            titles += titleOf(NodeId::fromWord(found)) + ';';
        EXPECT_EQ(titles, expected) << path;
    }
    // An unknown document makes the search fail, whereas a path without matches succeeds with an
    // empty row.
    EXPECT_FALSE(findPath(SlotContent::Nodes, "/missing/a", firstQuerySlot));
}

} // namespace
} // namespace tavrik::test
