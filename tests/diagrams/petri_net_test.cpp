/*
 * Checks how a laid out diagram is read as a Petri net: which arcs it has, which names it may be
 * exported under and how its nodes are numbered. Arcs are written out as short strings such as
 * "p1>t1 2", source, target and weight, and compared in any order.
 */
#include "automata/petri_export.h"
#include "diagrams/laid_out_diagram.h"
#include "diagrams/petri_net.h"

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::UnorderedElementsAre;

class PetriNets : public LaidOutDiagram {
protected:
    static std::vector<std::string> arcsOf(std::string_view outline)
    {
        load(outline);
        const auto name = [](PetriNode node) { return (node.isTransition ? "t" : "p") + std::to_string(node.number); };
        std::vector<std::string> arcs;
        for (const PetriArc& arc : readPetriNet(levelFirst[curLevel]).arcs)
            arcs.push_back(fmt::sprintf("%s>%s %g", name(arc.source), name(arc.target), arc.weight));
        return arcs;
    }
};

TEST_F(PetriNets, AReturnArcLeadsFromItsLabelToTheNodeBesideIt)
{
    // An arc whose label is empty weighs 1, as the one from t1 to p2 does.
    EXPECT_THAT(arcsOf(R"(
7010:n
 1e 0 0 0 1:
  c:2
   c 0 1:5
   15 0 0 0 1:
    c:
     1e 0 1 0 2:
      c:0.5
       15 0 0 0 2:)"),
                UnorderedElementsAre("p1>t1 2", "p2>t1 5", "t1>p2 1", "p2>t2 0.5"));
}

TEST_F(PetriNets, EveryArcIntoATargetCounts)
{
    // Named weights are numbered as they first appear: rate is 1, other is 2, and the second rate
    // is 1 again. A written 0 is kept and does not turn into the default.
    EXPECT_THAT(arcsOf(R"(
7010:n
 1e 0 0 0 1:
  c 0 1:0
   15 0 0 0 1:
 1e 0 0 0 2:
  c 0 1:rate
 1e 0 0 0 3:
  c 0 1:other
 1e 0 0 0 4:
  c 0 1:rate)"),
                UnorderedElementsAre("p1>t1 0", "p2>t1 1", "p3>t1 2", "p4>t1 1"));
}

TEST_F(PetriNets, ANameThatIsNoIdentifierNeverReachesPython)
{
    load("7010:__import__('os').x\n 1e 0 0 0 1:");
    // Both exports refuse the name, since it would end up in Python source as code.
    EXPECT_FALSE(formulatePN(levelFirst[curLevel], false));
    EXPECT_FALSE(genNameDict(NameTable::Places, levelFirst[curLevel], true));
    EXPECT_THAT(shell_.errors, HasSubstr("must have a name"));
}

TEST_F(PetriNets, RenumberingCountsPlacesAndTransitionsApart)
{
    load("7010:n\n 1e 0 0 0 9:a\n  c:\n   15:b\n    c:\n     1e 0 0 0 9:c");
    // Both places begin as 9. Counted apart from the transition between them, they become 1 and 2,
    // and the transition is 1 of its own kind.
    renumberPlaces(row("n"));
    relayout();
    EXPECT_EQ(at("a").tagText + at("b").tagText + at("c").tagText, "p1t1p2");
}

} // namespace
} // namespace tavrik::test
