// An image accepts a text exactly when its rules derive it. A recogniser of its own walks the element rows and
// stands in for the rules; random grammars and the calculator's grammar are compiled, and texts drawn from them,
// changed a little and drawn at random must get the same answer from both.

#include "automata/compiler.h"
#include "automata/core_engine.h"
#include "automata/image_text.h"
#include "automata/rule_test.h"
#include "elements/char_class.h"
#include "elements/element_rows.h"
#include "elements/readers.h"
#include "elements/xml_text.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/folders.h"
#include "shell/shell.h"
#include "support/environment.h"

#include <map>
#include <random>
#include <set>
#include <tuple>

namespace tavrik::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int slowdown = 6; // the sanitizer build runs the same walk, fewer times
#else
constexpr int slowdown = 1;
#endif

/// What one element reads: a set of bytes, a text, or nothing.
struct Reads {
    std::set<unsigned char> bytes;
    std::string text;
    bool nothing = false;
};

/// The bytes of a literal given as a character code, decimal or "0x" hexadecimal: the lowest byte first, as many
/// as the value needs.
std::string codedText(std::string_view code)
{
    code.remove_prefix(std::min(code.find_first_not_of(' '), code.size()));
    const bool hex = code.starts_with("0x") || code.starts_with("0X");
    unsigned long value = std::stoul(std::string(code.substr(hex ? 2 : 0)), nullptr, hex ? 16 : 10);
    std::string text;
    do {
        text += static_cast<char>(value & 0xFF);
        value >>= 8;
    } while (value != 0);
    return text;
}

Reads readsOf(int row)
{
    const Element& element = elem(row);
    Reads reads;
    const auto range = [&reads](char from, char to) {
        for (int byte = from; byte <= to; ++byte)
            reads.bytes.insert(static_cast<unsigned char>(byte));
    };
    const std::string id = plainText(getElemId(row));
    const std::string name = element.routeFlags.has(RouteFlag::BuiltinCall) ? id : std::string();
    const auto is = [&](std::string_view regex, std::string_view builtin) {
        return (element.is(ElemType::Regex) && id == regex) || (!builtin.empty() && name == builtin);
    };
    if (element.is(ElemType::Literal)) {
        const std::string ref = plainText(getElemRef(row));
        reads.text = ref.empty() ? id : ref;
        if (element.flags.has(ElemFlag::Unquoted))
            reads.text = codedText(reads.text);
        if (reads.text.size() == 1 && element.flags.has(ElemFlag::Negated)) {
            for (int byte = 0; byte < 256; ++byte)
                if (byte != static_cast<unsigned char>(reads.text[0]))
                    reads.bytes.insert(static_cast<unsigned char>(byte));
            reads.text.clear();
        }
    } else if (is("[A-Za-z0-9_]", {})) {
        range('0', '9'), range('A', 'Z'), range('a', 'z'), reads.bytes.insert('_');
    } else if (is("[A-Za-z0-9]", {})) {
        range('0', '9'), range('A', 'Z'), range('a', 'z');
    } else if (is("[A-Za-z]", ".letter")) {
        range('A', 'Z'), range('a', 'z');
    } else if (is("[0-9]", ".digit")) {
        range('0', '9');
    } else if (is("[a-z]", ".locase")) {
        range('a', 'z');
    } else if (is("[A-Z]", ".upcase")) {
        range('A', 'Z');
    } else {
        reads.nothing = true;
    }
    return reads;
}

/// The keyword rule of the engine: a text that goes on with a word character after its first byte is a word, and
/// a word must not be followed by another word character.
bool endsWord(const std::string& keyword, std::string_view input, std::size_t after)
{
    const auto wordByte = [](char c) { return hasClass(c, CharClass::Name) || c == ':'; };
    const bool word = keyword.size() >= 2 && std::any_of(keyword.begin() + 1, keyword.end(), wordByte);
    return !word || after >= input.size() || !wordByte(input[after]);
}

/// Whether a jump is reached from the end of its loop's body, which carries the jump's label; from anywhere else the
/// jump only leads into the body.
bool loopsBack(int jump, int from)
{
    const Element& element = elem(jump);
    return element.pass > 0 && element.pass != jump && from > 0 && element.join >= 0 && elem(from).join == element.join;
}

/// A backtracking recogniser over the rows of the current level: from an element and an input offset, every offset
/// at which its rule can end.
class Recogniser {
public:
    explicit Recogniser(std::string_view input) : input_(input) {}

    bool accepts(int rule)
    {
        return std::ranges::any_of(chain(elem(rule).pass, 0, 0),
                                   [this](std::size_t end) { return afterBlanks(end) == input_.size(); });
    }

private:
    using Ends = std::set<std::size_t>;
    using Key = std::tuple<int, std::size_t, bool>;

    /// An element with its alternatives, each followed by what comes after it; `from` passed to it.
    Ends chain(int first, std::size_t at, int from)
    {
        if (first <= 0)
            return {at};
        const Key key{first, at, loopsBack(first, from)};
        if (const auto known = memo_.find(key); known != memo_.end())
            return known->second;
        if (!busy_.insert(key).second)
            return {};
        Ends ends;
        for (int row = first; row > 0; row = elem(row).fail) {
            const Element& element = elem(row);
            if (element.flags.has(ElemFlag::Inactive))
                continue;
            if (element.is(ElemType::Jump)) {
                if (loopsBack(row, from))
                    ends.merge(chain(element.pass, at, row));
                continue;
            }
            for (const std::size_t end : one(row, at))
                ends.merge(element.pass > 0 ? chain(element.pass, end, row) : Ends{end});
        }
        busy_.erase(key);
        return memo_[key] = ends;
    }

    /// Where one element can end when it starts at an offset.
    Ends one(int row, std::size_t at)
    {
        const Element& element = elem(row);
        if (element.is(ElemType::Call) && !element.routeFlags.has(RouteFlag::BuiltinCall))
            return chain(elem(element.targetRule).pass, at, 0);
        const Reads reads = readsOf(row);
        if (reads.nothing)
            return {at};
        at = afterBlanks(at);
        if (!reads.bytes.empty())
            return at < input_.size() && reads.bytes.contains(static_cast<unsigned char>(input_[at])) ? Ends{at + 1}
                                                                                                      : Ends{};
        // a text is read whole: no blank inside it is passed over
        const std::size_t end = at + reads.text.size();
        if (!input_.substr(at).starts_with(reads.text) || !endsWord(reads.text, input_, end))
            return {};
        return {end};
    }

    /// Blanks, line ends and the other control characters stand between the texts of a rule, and count for nothing.
    std::size_t afterBlanks(std::size_t at) const
    {
        while (at < input_.size() && input_[at] >= 1 && input_[at] <= ' ')
            ++at;
        return at;
    }

    std::string_view input_;
    std::map<Key, Ends> memo_;
    std::set<Key> busy_;
};

/// The rules that a rule can begin with, having read nothing before them, found apart from the compiler: a rule that
/// reaches itself so has no finite expansion, even where a rule that can match nothing hides the recursion.
class FirstCalls {
public:
    /// Whether a rule that `rule` calls, or `rule` itself, can begin with a call of itself.
    bool recursesLeft(int rule)
    {
        while (growNullable()) {
        }
        std::set<int> reached{rule};
        std::vector<int> pending{rule};
        while (!pending.empty()) {
            const int next = pending.back();
            pending.pop_back();
            for (int row = next, end = ruleEnd(next); row < end; ++row)
                if (isCall(row) && reached.insert(elem(row).targetRule).second)
                    pending.push_back(elem(row).targetRule);
        }
        return std::ranges::any_of(reached, [this](int head) { return beginsWith(head, head); });
    }

private:
    static bool isCall(int row)
    {
        return elem(row).is(ElemType::Call) && !elem(row).routeFlags.has(RouteFlag::BuiltinCall) &&
               elem(row).targetRule > 0;
    }

    /// One more round of the rules that can match nothing; false when it found no further one.
    bool growNullable()
    {
        bool grown = false;
        for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
            std::set<std::pair<int, int>> seen;
            if (elem(row).is(ElemType::Rule) && !nullable_.contains(row) && endsEmpty(elem(row).pass, 0, seen))
                grown = nullable_.insert(row).second;
        }
        return grown;
    }

    /// Whether the chain from `first` can reach its rule's end reading nothing; `calls`, when given, collects the
    /// rules called on the way.
    bool endsEmpty(int first, int from, std::set<std::pair<int, int>>& seen, std::set<int>* calls = nullptr)
    {
        if (first <= 0)
            return true;
        if (!seen.insert({first, loopsBack(first, from) ? 1 : 0}).second)
            return false;
        bool empty = false;
        for (int row = first; row > 0; row = elem(row).fail) {
            const Element& element = elem(row);
            if (element.flags.has(ElemFlag::Inactive))
                continue;
            if (element.is(ElemType::Jump)) {
                empty = (loopsBack(row, from) && endsEmpty(element.pass, row, seen, calls)) || empty;
                continue;
            }
            if (isCall(row) && calls != nullptr)
                calls->insert(element.targetRule);
            const bool passes = isCall(row) ? nullable_.contains(element.targetRule) : readsOf(row).nothing;
            empty = (passes && endsEmpty(element.pass, row, seen, calls)) || empty;
        }
        return empty;
    }

    bool beginsWith(int rule, int head)
    {
        std::set<int> visited;
        std::vector<int> pending{rule};
        while (!pending.empty()) {
            const int next = pending.back();
            pending.pop_back();
            std::set<std::pair<int, int>> seen;
            std::set<int> calls;
            endsEmpty(elem(next).pass, 0, seen, &calls);
            if (calls.contains(head))
                return true;
            for (const int callee : calls)
                if (visited.insert(callee).second)
                    pending.push_back(callee);
        }
        return false;
    }

    std::set<int> nullable_;
};

/// Random texts that a rule derives, by random choices among its alternatives.
class Deriver {
public:
    explicit Deriver(std::mt19937& random) : random_(random) {}

    std::optional<std::string> derive(int rule)
    {
        text_.clear();
        budget_ = 60;
        return chain(elem(rule).pass, 0, 0) ? std::optional(text_) : std::nullopt;
    }

private:
    bool chain(int first, int from, int depth)
    {
        std::vector<int> alternatives;
        for (int row = first; row > 0; row = elem(row).fail)
            if (!elem(row).flags.has(ElemFlag::Inactive) && (!elem(row).is(ElemType::Jump) || loopsBack(row, from)))
                alternatives.push_back(row);
        if (first <= 0)
            return true;
        if (alternatives.empty() || --budget_ < 0 || depth > 40)
            return false;
        // once the budget runs low, the last alternative (where loops and options end) is taken
        const int row = budget_ < 20 ? alternatives.back() : alternatives[random_() % alternatives.size()];
        const Element& element = elem(row);
        if (element.is(ElemType::Jump))
            return chain(element.pass, row, depth + 1);
        if (element.is(ElemType::Call) && !element.routeFlags.has(RouteFlag::BuiltinCall)) {
            if (!chain(elem(element.targetRule).pass, 0, depth + 1))
                return false;
        } else {
            const Reads reads = readsOf(row);
            if (!reads.bytes.empty()) {
                auto byte = reads.bytes.upper_bound(0); // a text holds no zero byte
                const auto choices = static_cast<std::size_t>(std::distance(byte, reads.bytes.end()));
                if (choices == 0)
                    return false;
                std::advance(byte, random_() % std::min<std::size_t>(choices, 64));
                text_ += static_cast<char>(*byte);
            } else {
                text_ += reads.text;
            }
        }
        return element.pass <= 0 || chain(element.pass, row, depth + 1);
    }

    std::mt19937& random_;
    std::string text_;
    int budget_ = 0;
};

/// A text as it reads in a message: a control character by its code.
std::string shown(std::string_view text)
{
    std::string shown;
    for (const char c : text)
        shown += static_cast<unsigned char>(c) < ' ' ? fmt::format("\\x{:02x}", static_cast<unsigned char>(c))
                                                     : std::string(1, c);
    return shown;
}

/// A text with one character doubled, dropped, swapped with the next or replaced, or one put in.
std::string mutated(std::string text, std::mt19937& random, std::string_view alphabet)
{
    if (text.empty())
        return std::string(1, alphabet[random() % alphabet.size()]);
    const std::size_t at = random() % text.size();
    switch (random() % 5) {
    case 0:
        return text.insert(at, 1, text[at]);
    case 4:
        return text.insert(at, 1, alphabet[random() % alphabet.size()]);
    case 1:
        return text.erase(at, 1);
    case 2:
        if (at + 1 < text.size())
            std::swap(text[at], text[at + 1]);
        return text;
    default:
        text[at] = alphabet[random() % alphabet.size()];
        return text;
    }
}

class ExactImage : public RuleTest {
protected:
    struct Tally {
        int compared = 0;
        int accepted = 0;
        int unfinished = 0;
    };
    static constexpr long long cycleLimit = 200'000;

    /// Compiles the rule and checks texts of every kind against the recogniser; false when it does not compile.
    bool check(std::string_view rule, std::mt19937& random, int texts, std::string_view alphabet,
               std::string_view grammar)
    {
        shell_.trace.clear();
        if (!compileRule(row(rule))) {
            // a loop whose body can read nothing, a rule that can begin with itself, or rules that need more room
            // than an image has, are refused, and rightly; a rule that begins with itself only after a rule that can
            // match nothing goes on calling until the 80 calls that a state holds are pending
            EXPECT_THAT(shell_.errors,
                        testing::AnyOf(testing::HasSubstr("can repeat without reading anything"),
                                       testing::HasSubstr("Recursion Detected"), testing::HasSubstr("sequence words"),
                                       testing::HasSubstr("calls rules nested more than 80 deep")))
                << grammar;
            if (shell_.errors.find("nested more than") != std::string::npos) {
                EXPECT_TRUE(FirstCalls().recursesLeft(row(rule))) << "no rule begins with itself in\n" << grammar;
            }
            shell_.errors.clear();
            return false;
        }
        const std::string path = joinPath(folders().szDataRoot, "Automatons/AutoImages/" + std::string(rule) + ".$1.c");
        const auto image = parseAutoImage(*readFile(path), rule);
        EXPECT_TRUE(image);
        if (!image)
            return false;
        Deriver deriver(random);
        std::vector<std::string> derived;
        for (int i = 0; i < texts; ++i) {
            std::string text;
            if (i % 3 == 0 || derived.empty()) {
                if (auto drawn = deriver.derive(row(rule))) {
                    text = *drawn;
                    derived.push_back(text);
                }
            } else if (i % 3 == 1) {
                text = mutated(derived[random() % derived.size()], random, alphabet);
            } else {
                for (auto length = random() % 8; length > 0; --length)
                    text += alphabet[random() % alphabet.size()];
            }
            CoreRegisters registers{};
            const int outcome = runCoreEngine(*image, text, registers, cycleLimit).outcome;
            if (outcome < 0 && !refusesText(outcome)) {
                ++tally_.unfinished; // too deep for the engine's frames, or too many ways to try
                continue;
            }
            const bool expected = Recogniser(text).accepts(row(rule));
            if ((outcome >= 0) != expected) {
                ADD_FAILURE() << "the image " << (expected ? "refuses" : "accepts") << " \""
                              << shown(shortest(*image, rule, text)) << "\" (from \"" << shown(text) << "\") of\n"
                              << grammar;
                return true;
            }
            ++tally_.compared;
            tally_.accepted += expected ? 1 : 0;
        }
        return true;
    }

    /// The text cut down, a character at a time, as long as the image and the recogniser still disagree on it.
    static std::string shortest(const std::vector<std::uint16_t>& image, std::string_view rule, std::string text)
    {
        const auto disagree = [&](const std::string& candidate) {
            CoreRegisters registers{};
            const int outcome = runCoreEngine(image, candidate, registers, cycleLimit).outcome;
            return (outcome >= 0 || refusesText(outcome)) && (outcome >= 0) != Recogniser(candidate).accepts(row(rule));
        };
        for (bool shorter = true; shorter;) {
            shorter = false;
            for (std::size_t at = 0; at < text.size(); ++at) {
                if (const std::string candidate = std::string(text).erase(at, 1); disagree(candidate)) {
                    text = candidate;
                    shorter = true;
                }
            }
        }
        return text;
    }

    Tally tally_;
};

/// A random grammar: four rules of literals (some negated, some given by their code), keywords, names and calls, with
/// alternatives, options and loops.
class GrammarMaker {
public:
    explicit GrammarMaker(std::mt19937& random) : random_(random) {}

    std::string grammar()
    {
        std::string text;
        for (int rule = 0; rule < 4; ++rule)
            text += fmt::format("r{} ::= {};\n", rule, expression(rule, 2));
        text += "id ::= .letter { .letter | .digit } ;\n";
        return text;
    }

private:
    int pick(int below) { return static_cast<int>(random_() % static_cast<unsigned>(below)); }

    std::string expression(int rule, int depth)
    {
        std::string text;
        for (int alternatives = 1 + pick(3), i = 0; i < alternatives; ++i)
            text += (i > 0 ? "| " : "") + sequence(rule, depth);
        return text;
    }

    std::string sequence(int rule, int depth)
    {
        std::string text;
        bool read = false; // a call back to an earlier rule only after something was read, so nothing recurses left
        for (int terms = 1 + pick(3); terms > 0; --terms) {
            const int kind = pick(depth > 0 ? 10 : 6);
            if (kind < 3 && pick(8) == 0) {
                // a literal by its character code: "x", "y", "+", or the two bytes "xy"
                constexpr std::string_view codes[] = {"0x78", "121", "0x2B", "0x7978"};
                text += fmt::format("{} ", codes[pick(4)]);
                read = true;
            } else if (kind < 3) {
                // now and then a byte other than the one given
                text += fmt::format("{}\"{}\" ", pick(12) == 0 ? "-" : "", "xy+-()"[pick(6)]);
                read = true;
            } else if (kind == 3) {
                constexpr std::string_view keywords[] = {"if", "sin", "do", "x1"};
                text += fmt::format("\"{}\" ", keywords[pick(4)]);
                read = true;
            } else if (kind == 4) {
                text += "id ";
                read = true;
            } else if (kind == 5) {
                const int callee = read ? pick(4) : rule + 1 + pick(4);
                text += callee < 4 ? fmt::format("r{} ", callee) : std::string("\"y\" ");
                read = true;
            } else {
                constexpr std::pair<std::string_view, std::string_view> brackets[] = {
                    {"( ", ") "}, {"[ ", "] "}, {"{ ", "}* "}, {"{ ", "}+ "}};
                const auto& [open, close] = brackets[pick(4)];
                text += std::string(open) + expression(rule, depth - 1) + std::string(close);
            }
        }
        return text;
    }

    std::mt19937& random_;
};

TEST_F(ExactImage, OfRandomGrammars)
{
    std::mt19937 random(20261229);
    GrammarMaker maker(random);
    int built = 0;
    for (int trial = 0; trial < 400 / slowdown; ++trial) {
        const std::string grammar = maker.grammar();
        loadGrammar(grammar);
        if (testing::Test::HasFailure())
            return;
        built += check("r0", random, 40, "xy+-()ifsndo1a \n", grammar) ? 1 : 0;
        if (testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(built, 100 / slowdown);
    EXPECT_GT(tally_.compared, 8000 / slowdown);
    EXPECT_GT(tally_.accepted, 1000 / slowdown);
    std::printf("%d grammars compiled, %d texts compared, %d of them accepted, %d left unfinished\n", built,
                tally_.compared, tally_.accepted, tally_.unfinished);
}

TEST_F(ExactImage, OfTheCalculatorsGrammar)
{
    documents().firstTab = documents().shown = DocSlotId(1);
    documents().userEnd = DocSlotId(2);
    const std::string source = sourcePath("share/seed/Automatons/formula.xml");
    documents().init(documents().shown, "formula", source);
    ASSERT_TRUE(readElemFile(documents().current(), source));
    ASSERT_TRUE(expandVenue());
    std::mt19937 random(1229);
    ASSERT_TRUE(check("_formula", random, 6000 / slowdown, "x1.2+-*/^()[],;:='&|<>!=sinprtdeh \t", "formula.xml"));
    EXPECT_GT(tally_.compared, 5000 / slowdown);
    EXPECT_GT(tally_.accepted, 1000 / slowdown);
    std::printf("%d texts compared, %d of them accepted\n", tally_.compared, tally_.accepted);
}

} // namespace
} // namespace tavrik::test
