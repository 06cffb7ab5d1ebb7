/*
 * Folds a rule's rows, whose fork and join numbers say where branches part and meet, into
 * bracketed text by repeated rewriting. A cycle first puts rows in front of their successors, then
 * merges parallel branches, which frees fork and join numbers and so opens new sequences for the
 * next cycle. Brackets stay flags on a row until its text goes into a larger one. When the cycles
 * get stuck, a prefix is multiplied out over the branches behind it and they resume.
 */
#include "automata/production_table.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <map>

namespace tavrik {
namespace {

constexpr int mostCycles = 160;
constexpr int mostCyclesBeforeDistribution = 80;
constexpr Flags<Bracket> zeroOrMore{Bracket::Optional, Bracket::Repeated};

bool isElse(const ProdRow& row)
{
    return row.type == ElemType::Succeed;
}

bool isJump(const ProdRow& row)
{
    return row.type == ElemType::Jump;
}

/// Whether the row begins a branch that goes on after it.
bool opensBranch(const ProdRow& row)
{
    return row.fork != 0 && row.join == 0;
}

/// The row's text in its brackets, which the row then no longer owes.
std::string bracketText(ProdRow& row)
{
    const Flags<Bracket> brackets = std::exchange(row.brackets, {});
    // Braces group by themselves, so Group adds nothing here: "a " with Group, Optional and
    // Repeated gives "{ a }* ".
    if (brackets.has(Bracket::Repeated))
        return "{ " + row.text + (brackets.has(Bracket::Optional) ? "}* " : "}+ ");
    if (brackets.has(Bracket::Optional))
        return "[ " + row.text + "] ";
    return brackets.has(Bracket::Group) ? "( " + row.text + ") " : row.text;
}

class ProductionTable {
public:
    explicit ProductionTable(std::vector<ProdRow> terms)
        : rows_(std::make_move_iterator(terms.begin()), std::make_move_iterator(terms.end()))
    {
    }

    std::vector<ProdRow> reduce()
    {
        dropLoneForksAndJoins();
        while (runCycles() && cycles_ < mostCyclesBeforeDistribution && distributePrefix()) {
        }
        if (count() == 1) {
            // The outermost alternatives need no parentheses. If several rows are left, their
            // brackets stay in the flags and are not in the texts.
            rows_[0].brackets.clear(Bracket::Group);
            rows_[0].text = bracketText(rows_[0]);
        }
        return {std::make_move_iterator(rows_.begin()), std::make_move_iterator(rows_.end())};
    }

private:
    int count() const { return static_cast<int>(rows_.size()); }
    void erase(int row) { rows_.erase(rows_.begin() + row); }
    auto rowsOfFork(int fork) const { return std::ranges::count(rows_, fork, &ProdRow::fork); }

    /// Reduces while that makes progress. True when it is stuck.
    bool runCycles()
    {
        for (int atLastStall = count(); count() > 1 && cycles_++ < mostCycles;) {
            const int before = count();
            reduceSequence();
            mergeAlternatives();
            if (count() != before)
                continue;
            // The table has not shrunk since this run began or since its last fold. A run whose
            // first cycle removes nothing therefore ends without folding.
            if (count() == atLastStall)
                return true;
            foldRepeatPairs();
            atLastStall = count();
        }
        return false;
    }

    /// Puts a row in front of the next one, which takes its place.
    void mergeIntoNext(int row)
    {
        ProdRow& next = rows_[row + 1];
        next.text = bracketText(rows_[row]) + bracketText(next);
        next.fork = rows_[row].fork;
        // With text in front, the row no longer matches nothing. Left as Succeed, it would be
        // erased by mergePair together with that text.
        if (isElse(next) && !rows_[row].text.empty())
            next.type = ElemType::None;
        erase(row);
    }

    // Sequences

    void reduceSequence()
    {
        for (int row = 0; row + 1 < count();)
            if (!joinWithNext(row))
                ++row;
    }

    /// True when the row has gone into the next one.
    bool joinWithNext(int index)
    {
        ProdRow& row = rows_[index];
        ProdRow& next = rows_[index + 1];
        if (row.join != 0)
            return false;
        if (next.fork == 0 && row.brackets.has(Bracket::OnceMore)) {
            // A loop "a " before "b " makes the latter "( a ) b " and gives it the loop's fork. If
            // no third row has that fork, a later cycle joins the two as "{ a }* ( a ) b ".
            row.brackets.clear(Bracket::OnceMore);
            next.text = "( " + row.text + ") " + bracketText(next);
            next.fork = row.fork;
            return false;
        }
        if (next.fork != 0) {
            // The loop may go in front of its sibling only when these two are all that is left of
            // the fork; further branches have to be merged first.
            const bool leavesLoop =
                row.brackets.has(Bracket::Repeated) && row.fork == next.fork && rowsOfFork(row.fork) == 2;
            if (!leavesLoop)
                return false;
            if (isElse(next))
                next = {.join = next.join};
        }
        mergeIntoNext(index);
        return true;
    }

    void foldRepeatPairs()
    {
        for (int row = 0; row + 1 < count();) {
            if (!opensBranch(rows_[row]) || !opensBranch(rows_[row + 1]) ||
                !rows_[row + 1].brackets.hasAll(zeroOrMore)) {
                ++row;
                continue;
            }
            rows_[row + 1].type = rows_[row].type;
            mergeIntoNext(row);
            if (row + 1 < count() && isElse(rows_[row + 1]))
                erase(row + 1);
        }
    }

    // Alternatives

    void mergeAlternatives()
    {
        for (int first = 0; first < count(); ++first) {
            for (int second = first + 1; first >= 0 && second < count(); ++second) {
                // Erasing moves the later rows down, so the index of the erased row steps back. If
                // row 0 goes, first becomes -1, which ends the inner loop, and the outer one
                // resumes at 0.
                if (areParallel(first, second))
                    --(mergePair(first, second) == first ? first : second);
            }
        }
        dropLoneForksAndJoins();
        markLoopsWithExits();
    }

    bool areParallel(int first, int second) const
    {
        const ProdRow& a = rows_[first];
        const ProdRow& b = rows_[second];
        if (a.fork == 0 || a.fork != b.fork || a.join != b.join)
            return false;
        // Without a join, both branches must run to the end of the rule. A repeated first row is
        // left for joinWithNext, which writes the loop in front of its sibling.
        return a.join != 0 || (endsRule(first) && endsRule(second) && !a.brackets.has(Bracket::Repeated));
    }

    /// Whether nothing follows a row without a join: the next one is a further branch of an earlier fork.
    bool endsRule(int row) const
    {
        const auto next = rows_.begin() + row + 1;
        return next == rows_.end() ||
               (next->fork != 0 && std::ranges::find(rows_.begin(), next, next->fork, &ProdRow::fork) != next);
    }

    /// Makes one row of two parallel ones and returns the one that it erased.
    int mergePair(int first, int second)
    {
        ProdRow& a = rows_[first];
        ProdRow& b = rows_[second];
        int erased = second;
        if (isElse(a)) {
            b.brackets.set(a.brackets | Bracket::Optional);
            erased = first;
        } else if (isJump(a)) {
            std::swap(a, b);
            a.brackets.set(Bracket::Repeated);
        } else if (isElse(b) || isJump(b)) {
            a.brackets.set(isElse(b) ? Bracket::Optional : Bracket::Repeated);
        } else {
            // Neighbouring branches "a ", "b " and "c " of one fork gather in the later row: "a |
            // b ", then "a | b | c ".
            erased = rows_[first + 1].fork == a.fork ? first : second;
            ProdRow& kept = erased == first ? b : a;
            // The text of many alternatives grows at its end, and is not copied again for each of them.
            a.text.append("| ").append(b.text);
            if (&kept == &b)
                b.text = std::move(a.text);
            kept.brackets = a.brackets | b.brackets | Bracket::Group;
        }
        erase(erased);
        return erased;
    }

    // A number held by a single row no longer parts or joins anything, yet would block
    // joinWithNext. Once "a " and "b " with fork 1 and join 2 are merged, both numbers become 0,
    // and a plain "c " behind them can follow: "( a | b ) c ".
    void dropLoneForksAndJoins()
    {
        for (const auto link : {&ProdRow::fork, &ProdRow::join}) {
            std::map<int, int> sharers;
            for (const ProdRow& row : rows_)
                ++sharers[row.*link];
            for (ProdRow& row : rows_)
                if (sharers[row.*link] == 1)
                    row.*link = 0;
        }
    }

    /// A loop that has an alternative need not be entered.
    void markLoopsWithExits()
    {
        for (int index = 0; index < count(); ++index) {
            ProdRow& row = rows_[index];
            // A row marked earlier has Optional as well and fails this test, so it does not get
            // OnceMore again after joinWithNext has cleared it.
            if (row.brackets.without(Bracket::Group) != Flags(Bracket::Repeated) || !opensBranch(row))
                continue;
            row.brackets.set(Bracket::Optional);
            // A next row of another fork continues the loop's own branch, so it is reached by
            // passing through the body once more.
            row.brackets.set(Bracket::OnceMore, index + 1 < count() && rows_[index + 1].fork != row.fork);
        }
    }

    // Branches that cross

    /// Multiplies out the first branch that forks again. False when nothing more can be done.
    bool distributePrefix()
    {
        for (int row = 0; row + 1 < count(); ++row) {
            if (!opensBranch(rows_[row]))
                continue;
            ProdRow& next = rows_[row + 1];
            if (next.brackets.hasAll(zeroOrMore)) {
                next.type = rows_[row].type;
                mergeIntoNext(row);
                break;
            }
            if (std::ranges::count(rows_.begin() + row + 2, rows_.end(), next.fork, &ProdRow::fork) == 0)
                return false;
            if (isElse(rows_[row]) || !isJump(next)) {
                prependToBranches(row);
                break;
            }
        }
        for (int row = 0; row + 1 < count();) {
            if (rows_[row].join == 0 && rows_[row].brackets.has(Bracket::Repeated) &&
                rows_[row].fork == rows_[row + 1].fork)
                mergeIntoNext(row);
            else
                ++row;
        }
        // This is also reached when no row has changed; the cycle limit in reduce() then ends the
        // attempts.
        return true;
    }

    void prependToBranches(int index)
    {
        // Prefix "a " of fork 1 before branches "b " and "c " of fork 2 gives "a b " and "a c ",
        // both of fork 1, and the prefix row goes.
        ProdRow prefix = rows_[index];
        const std::string text = bracketText(prefix);
        const int fork = rows_[index + 1].fork;
        for (int later = index + 1; later < count(); ++later) {
            ProdRow& branch = rows_[later];
            if (branch.fork != fork || (isJump(branch) && later > index + 1))
                continue;
            branch.fork = prefix.fork;
            // An empty prefix passes on just its fork. Behind any other prefix, an empty branch
            // takes over the prefix's text and type.
            if (!isElse(prefix)) {
                branch.text = text + (isElse(branch) ? "" : bracketText(branch));
                branch.type = prefix.type;
            }
        }
        erase(index);
    }

    /// Merged rows are erased one at a time, mostly near the front: a deque moves only the rows before them.
    std::deque<ProdRow> rows_;
    // Counts across all calls of runCycles, so distributing a prefix does not renew the limit.
    int cycles_ = 0;
};

} // namespace

std::vector<ProdRow> reduceProduction(std::vector<ProdRow> terms)
{
    return ProductionTable(std::move(terms)).reduce();
}

} // namespace tavrik
