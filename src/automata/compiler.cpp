/*
 * Builds an automaton image for one rule and the rules it calls: a table of transitions by state
 * and byte, and a list of sequence words that the transitions point into. One object carries a
 * build through its phases in a fixed order: collect and check the rules, number the states,
 * choose what is named, store data, build the states, merge alternatives, drop leftovers, mark
 * captures, check sizes and write the file. The phases share the growing word list, so word
 * addresses taken early must stay valid or be moved. A phase that fails has printed its reason,
 * and nothing after it runs. Scratch results also live in the element table itself, which is why a
 * build starts by resetting them.
 */
#include "automata/compiler.h"

#include "automata/image_text.h"
#include "automata/recursion.h"
#include "automata/run_image.h"
#include "elements/char_class.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "panels/rule_index.h"
#include "panels/statement_names.h"
#include "panels/venue_expansion.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/folders.h"
#include "shell/shell.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>

namespace tavrik {
namespace {

/// Element types that the compiler turns into states.
constexpr ElemType compiledTypes[] = {ElemType::Rule,    ElemType::Call, ElemType::Literal, ElemType::Comment,
                                      ElemType::Set,     ElemType::Get,  ElemType::Bios,    ElemType::Job,
                                      ElemType::Succeed, ElemType::Jump, ElemType::Place,   ElemType::Regex,
                                      ElemType::Scan,    ElemType{0x19}};
/// Element types that match nothing and are passed through.
constexpr ElemType transparentTypes[] = {ElemType::Comment, ElemType::Succeed, ElemType::Tag,
                                         ElemType::Url,     ElemType::Data,    ElemType::Place};
// A built-in whose name starts with a dot but is not listed here stops the build in
// testConfigurations. A name added here also needs its bytes in bytesOf, otherwise the element
// yields no sequence.
constexpr std::string_view compiledBuiltins[] = {".letter", ".locase", ".upcase", ".digit", ".arc",
                                                 ".chr",    ".hex",    ".any",    ".sup",   ".act"};
/// An element that ends an engine call with a value.
constexpr auto actType = ElemType{0x19};
// Bounds how many calls may be open at once while called rules are expanded into a single state.
constexpr int maxPendingCalls = 80;
// Bounds the nesting of chain expansions, and so the native recursion. Going past it is reported
// with the same message as a loop that reads nothing.
constexpr int maxExpansionDepth = 400;
// Compared with a count that includes the unused state 0, so 2047 real states fit.
constexpr int maxStates = 2048;
// Compared with the number of words in front of the first state's sequence: the fixed start, the
// indirect words and the stored data.
constexpr int dataSectionLimit = 65280;
// Tested while chains are expanded, to stop runaway growth early, and again on the finished list.
constexpr std::size_t maxSequenceWords = 0x7FF00;
// Stands between a keyword's text and its name in the stored data. Being below a space, it also
// ends the part of a text from which a name is derived.
constexpr char nameSeparator = 1;
// A kind sits above twenty bits of number: kind 2 with number 12 is stored as 0x20000C.
constexpr int storedKindShift = 20;
/// A stored number shares its word with its kind; the second number of a set has the word to itself.
constexpr long largestStoredNumber = (1L << storedKindShift) - 1;
// The second number of a set has no kind to make room for, so 31 bits are allowed.
constexpr long largestStoredValue = 0x7FFFFFFF;
// bytesOf masks the number of ".chr" and ".arc" to eight bits, so larger ones must be refused
// beforehand or they would wrap to another byte.
constexpr long largestByte = 0xFF;
/// A number read stops growing here, far beyond what any of the words takes.
constexpr long numberCeiling = 1L << 48;

// These values are added above the stored number by storeArgs, so they are part of the image's
// format. Set and Put are the two kinds that take a second argument.
enum class DataKind : int { Plain = 0, Set = 1, Get = 2, Put = 3, Job = 9 };

// Also sizes the membership table of classBytes; one more than this serves there as the mark for
// "beyond ASCII".
constexpr int lastAscii = 0x7F;

/// The bytes that a character class such as "[a-z_]", "[^<&]" or W3C's "[#x41-#x5A]" matches; nothing when the
/// text is no such class, or names a character beyond ASCII, which no one byte is. A complement takes every byte but
/// those named, as ".any" takes every byte.
std::optional<std::vector<int>> classBytes(std::string_view regex)
{
    // The shortest class has one character between its brackets, so "[]" is refused here; "[^]" is
    // refused below, once its "^" is gone.
    if (regex.size() < 3 || regex.front() != '[' || regex.back() != ']')
        return std::nullopt;
    std::string_view inside = regex.substr(1, regex.size() - 2);
    const bool complement = inside.starts_with('^');
    inside.remove_prefix(complement ? 1 : 0);
    if (inside.empty())
        return std::nullopt;
    // Takes one character off the front of the class, written as itself or as "#x" and hexadecimal
    // digits. It reads the front unchecked, so the caller must make sure that something is left.
    const auto next = [&inside]() -> std::optional<int> {
        // A "#" without "x" and a hexadecimal digit behind it is an ordinary member.
        if (inside.size() > 2 && inside[0] == '#' && (inside[1] == 'x' || inside[1] == 'X') &&
            std::isxdigit(static_cast<unsigned char>(inside[2]))) {
            inside.remove_prefix(2);
            int value = 0;
            // Takes as many hexadecimal digits as follow, so "#x41b" is one number and not "A" and
            // "b".
            for (; !inside.empty() && std::isxdigit(static_cast<unsigned char>(inside.front()));
                 inside.remove_prefix(1)) {
                const int digit = std::isdigit(static_cast<unsigned char>(inside.front()))
                                      ? inside.front() - '0'
                                      : std::tolower(static_cast<unsigned char>(inside.front())) - 'a' + 10;
                // The cap keeps long numbers from overflowing and still leaves them recognisably
                // too large: "#x41" gives 4, then 65, while "#x1F600" gives 1, 31, 128, 128, 128
                // and is refused below.
                value = std::min(value * 16 + digit, lastAscii + 1);
            }
            return value;
        }
        const auto c = static_cast<unsigned char>(inside.front());
        inside.remove_prefix(1);
        return c;
    };
    std::array<bool, lastAscii + 1> members{};
    while (!inside.empty()) {
        const auto from = next();
        auto to = from;
        // A "-" counts as a range only with something behind it. In "[a-]" it is the last
        // character and becomes a member on the next round.
        if (inside.size() > 1 && inside.front() == '-') {
            inside.remove_prefix(1);
            to = next();
        }
        // Testing the upper end is enough for both, since the lower end may not exceed it. A
        // reversed range such as "z-a" refuses the whole class instead of matching nothing.
        if (!from || !to || *from > *to || *to > lastAscii)
            return std::nullopt;
        std::fill(members.begin() + *from, members.begin() + *to + 1, true);
    }
    std::vector<int> bytes;
    // A plain class ends at ASCII, but a complement must run on to the last byte a state knows:
    // there the membership half of the test is false, which differs from the complement flag, so
    // those bytes are taken. "[^<&]" thus yields all of a state's bytes but two.
    for (int byte = 0; byte < (complement ? stateBytes : lastAscii + 1); ++byte) {
        if ((byte <= lastAscii && members[static_cast<std::size_t>(byte)]) != complement)
            bytes.push_back(byte);
    }
    return bytes;
}

/// Whether an automaton can be built from the regular expression.
bool isCompiledRegex(std::string_view regex)
{
    // The dot has no brackets, so classBytes refuses it; bytesOf gives it every byte by a branch
    // of its own.
    return regex == "." || classBytes(regex).has_value();
}

/// Who sets a transition: a keyword; a filler, which takes only bytes that nothing else leads from; the end of a
/// rule, which is the last alternative on every byte of its state; any other value is the element itself. Every
/// alternative but a filler's is chained behind those that came first, so the engine can try each in turn.
constexpr int keywordOwner = 1;
constexpr int fillOwner = 2;
constexpr int endOwner = 3;

bool isOneOf(ElemType type, std::span<const ElemType> types)
{
    // The element's type goes through baseType before the comparison but the listed types do not,
    // so a list must hold base types.
    return std::ranges::count(types, baseType(type)) != 0;
}

// True just for a call whose rule has been located. A call without a target is not an error here;
// it simply adds nothing to the state it stands in.
bool isRuleCall(int row)
{
    const Element& element = elem(row);
    return element.is(ElemType::Call) && !element.routeFlags.has(RouteFlag::BuiltinCall) && element.targetRule > 0;
}

std::string builtinName(int row)
{
    // For a built-in call the target is an index into builtinNames, not an element row. Index 0
    // and indexes past the table give an empty name, which testConfigurations turns into a failed
    // build.
    const Element& element = elem(row);
    if (!element.routeFlags.has(RouteFlag::BuiltinCall) || element.targetRule <= 0 ||
        element.targetRule >= std::ssize(builtinNames))
        return {};
    return builtinNames[static_cast<std::size_t>(element.targetRule)];
}

std::string plainId(int row)
{
    return plainText(getElemId(row));
}

std::string plainCode(int row)
{
    return plainText(getElemCode(row));
}

/// The number at the start of a text, decimal or "0x" hexadecimal; 0 when no digit stands there.
long readNumber(std::string_view text, std::size_t& at)
{
    // The position is advanced past the spaces and the digits, so a caller can go on reading
    // behind the number: in "12 0x1F" the first call returns 12 and leaves the position at 2, and
    // the second returns 31.
    while (at < text.size() && text[at] == ' ')
        ++at;
    long value = 0;
    // A bare "0x" is consumed as a prefix and yields 0.
    const bool hexadecimal = text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X";
    const long base = hexadecimal ? 16 : 10;
    const CharClass digit = hexadecimal ? CharClass::HexDigit : CharClass::Digit;
    for (at += hexadecimal ? 2 : 0; at < text.size() && hasClass(text[at], digit); ++at)
        value = std::min(value * base + digitValue(text[at]), numberCeiling);
    return value;
}

/// The number that follows a built-in's called name.
long builtinNumber(int row)
{
    const std::string id = plainId(row);
    // The offset is clamped to the text on both sides, so a missing argument reads as 0 instead of
    // running past the end. For ".chr 65" with offset 4, the space is skipped and 65 returned.
    std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(elem(row).argOffset, 0)), id.size());
    return readNumber(id, at);
}

// Holds all results of a single build. The tables start empty and are appended to without being
// reset, so an object is good for one call of run.
class Build {
public:
    // The given row may be an element inside a rule; the build is then of the rule that holds it.
    // A row without a rule head is taken as the head itself.
    explicit Build(int given) : given_(given), head_(elem(given).ruleHead != 0 ? elem(given).ruleHead : given) {}
    bool run();

private:
    // Phases
    bool verifyRuleSet();
    bool testConfigurations();
    void numberStates();
    void classifyRules();
    bool storeData();
    void buildStates();
    void fillRuleEnds();
    void mergeAlternatives();
    void removeUnused();
    void markCaptures();
    bool checkWords();
    bool writeImage();

    // Rows
    bool inLevel(int row) const { return row >= levelFirst[curLevel] && row < levelEnd[curLevel]; }
    // Says nothing about alternatives: such an element may still open a fork, which passesThrough
    // rules out.
    bool transparent(int row) const { return isOneOf(elem(row).type, transparentTypes); }
    /// A transparent element is passed over on the way to the next state, unless it opens alternatives.
    bool passesThrough(int row) const { return transparent(row) && elem(row).fail <= 0; }
    // The scratch field holds a state number once numberStates has run. A result of 0 means "no
    // state" and, as the target of a word, the end of the rule.
    int stateOf(int row) const { return inLevel(row) ? elem(row).routeWork : 0; }
    // The flag is set by classifyRules, so the answer means nothing before that phase.
    bool named(int row) const { return elem(row).routeFlags.has(RouteFlag::Accepting); }
    bool startsState(int row) const;
    int nextState(int row) const;

    // Data Section
    int append(int value, int op, int state = 0);
    // Data words share the layout of code words: the low five bits go into the op and the rest
    // into the value.
    void appendData(std::uint16_t word) { append(word >> coreValueShift, word & 0x1F); }
    int newIndirect(int row);
    void storeLong(long value);
    void storeText(std::string_view text);
    bool storeArgs(int row, DataKind kind);
    bool fitsStore(int row, long number, long largest) const;
    void storeLiteralData(int row);
    std::string literalText(int row);

    // States
    void setTransition(int owner, int state, int byte, int address);
    void setTransitions(int owner, int state, const std::vector<int>& bytes, int address);
    std::vector<int> bytesOf(int row, std::string_view text);
    bool loopsBack(int from, int next) const;
    void buildChain(int state, int first, bool back);
    void buildAlternative(int state, int row);
    void expandChain(int state, int first, std::vector<int>& calls, bool back);
    void expandOne(int state, int row, std::vector<int>& calls);
    void endOfBranch(int state, std::vector<int> calls);
    void appendSequence(int state, int row, const std::vector<int>& calls, bool inlined);
    void appendContinuation(const std::vector<int>& calls);

    // Used for the opening message; everything else works from the head.
    int given_;
    int head_;
    // Counted up while data is stored and looked at once at the end of storeData, so that one run
    // can report several bad elements.
    int errors_ = 0;
    std::vector<int> rules_;      ///< the participating rules, the built rule first
    std::set<int> namedRules_;    ///< rules whose matches are captured under their name
    std::vector<int> stateOwner_; ///< the element of each state
    std::vector<int> indirectOf_; ///< the indirect word of each row that stored data, by row
    std::map<int, int> ruleName_; ///< the indirect word of each named rule's name
    // The next reserved indirect word to hand out. Before the final checks, run sets it to the
    // start of the state sequences instead, and checkWords reads it in that sense.
    int nextIndirect_ = 0;
    AutomatonTables tables_;
    // The key is the same index as in the transition table. The first address of a chain is the
    // one in the table; the others wait for mergeAlternatives.
    std::map<int, std::vector<int>> chains_; ///< the alternatives reached on one state and byte
    std::set<int> endsRule_;                 ///< states in which the rule may end
    std::map<int, int> returnOf_;            ///< the shared return word of such a state
    // Start addresses of sequences that were copied into a merged one, and so may have become
    // unreachable.
    std::set<int> mergeSources_;
    std::set<int> brackets_; ///< keywords that open a bracket item
    std::size_t sizeBeforeRemoval_ = 0;
    using Expansion = std::pair<int, std::vector<int>>;
    std::set<Expansion> active_; ///< the expansions under way, from the outermost in
    /// The build has stopped and said why.
    bool loopReported_ = false;

    bool enter(int row, const std::vector<int>& calls);
    // Takes an expansion off the active set on every way out of a function. It must be created
    // only after enter returned true, because enter is what put the entry in.
    struct ScopedEntry {
        std::set<Expansion>& active;
        Expansion entry;
        ~ScopedEntry() { active.erase(entry); }
    };
};

bool Build::startsState(int row) const
{
    const Element& element = elem(row);
    // A rule's head row is not something to match, so it owns no state.
    if (element.is(ElemType::Rule))
        return false;
    // The first of several alternatives owns the state; the others are built into it through the
    // chain of their fail links.
    if (element.routeFlags.has(RouteFlag::ForkOpener))
        return true;
    // What follows a succeed or a loop starts a state as well: the carriers of their labels lead to it too.
    return element.fork == 0 && !element.is(ElemType::Comment);
}

/// The state that follows an element: that of the next element that matches something, 0 at the end of the rule.
int Build::nextState(int row) const
{
    // Remembers the element through which the next one is reached, because the test for a loop
    // below compares their joins.
    int last = row;
    int next = elem(row).pass;
    // The counter bounds the walk, so pass links that form a ring cannot hang the build.
    for (int guard = 0; next > 0 && passesThrough(next) && guard < elemTableSize; ++guard) {
        last = next;
        next = elem(next).pass;
    }
    if (next <= 0)
        return 0;
    const Element& target = elem(next);
    // A loop's jump can own two neighbouring states: one entered from before the loop, the next
    // entered from the end of its body. A shared join tells that this is the way back, so for a
    // jump numbered 7 the body's end leads to 8, and the element before the loop leads to 7.
    const bool second = target.is(ElemType::Jump) && target.routeFlags.has(RouteFlag::TwoStates) &&
                        target.join == elem(last).join && target.join >= 0;
    return stateOf(next) + (second ? 1 : 0);
}

int Build::append(int value, int op, int state)
{
    // The index returned is the word's address until removeUnused moves the words.
    tables_.sequence.push_back({value, op, state});
    return static_cast<int>(tables_.sequence.size()) - 1;
}

int Build::newIndirect(int row)
{
    // Points the reserved word at the current end of the list, so it must be called right before
    // the data itself is appended. With 100 words in the list, the value becomes 3 and the op 4,
    // since 3 * 32 + 4 = 100.
    const int word = nextIndirect_++;
    tables_.sequence[static_cast<std::size_t>(word)].value = static_cast<int>(tables_.sequence.size()) >> 5;
    tables_.sequence[static_cast<std::size_t>(word)].op = static_cast<int>(tables_.sequence.size()) & 0x1F;
    // A row that stored nothing keeps 0 here. No real indirect word has that number, because the
    // fixed start words come first.
    indirectOf_[static_cast<std::size_t>(row)] = word;
    return word;
}

void Build::storeLong(long value)
{
    // The low half goes first: 0x20000C is stored as 0x000C, then 0x0020.
    const auto bits = static_cast<std::uint32_t>(value);
    appendData(static_cast<std::uint16_t>(bits & 0xFFFF));
    appendData(static_cast<std::uint16_t>(bits >> 16));
}

void Build::storeText(std::string_view text)
{
    std::string bytes(text);
    // The text ends with a zero byte, and a second one is added where needed to fill the last
    // word. "ab" becomes 0x6261 and 0x0000, "abc" becomes 0x6261 and 0x0063.
    bytes += '\0';
    if (bytes.size() % 2 != 0)
        bytes += '\0';
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        appendData(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8));
}

/// False, after saying so, when an element's number is larger than its word holds.
bool Build::fitsStore(int row, long number, long largest) const
{
    // The result only reports; the caller must stop storing and pass the failure on so that
    // storeData counts it.
    if (number <= largest)
        return true;
    printOutf("!ERROR: a number of element \"%s\" in rule [%s] is larger than %d\n", plainId(row),
              elemTitle(elem(row).ruleHead), largest);
    return false;
}

/// Stores the numbers of a data-access element: two for a set, a number and a text for a put, one otherwise.
bool Build::storeArgs(int row, DataKind kind)
{
    const std::string id = plainId(row);
    const std::string rule = elemTitle(elem(row).ruleHead);
    // The indirect word is claimed before the arguments are checked. On failure it points at
    // incomplete data, which does not matter because storeData then gives up the build.
    newIndirect(row);
    std::size_t at = 0;
    while (at < id.size() && id[at] == ' ')
        ++at;
    if (at == id.size()) {
        printOutf(kind == DataKind::Set || kind == DataKind::Put
                      ? "!ERROR: missing arguments of element \"%s\" in rule [%s]\n"
                      : "!ERROR: missing argument of element \"%s\" in rule [%s]\n",
                  id, rule);
        return false;
    }
    const std::size_t start = at;
    const long first = readNumber(id, at);
    printOutf("    Store address: %5d [%s]\n", tables_.sequence.size(), id.substr(start, at - start));
    if (!fitsStore(row, first, largestStoredNumber))
        return false;
    // The limit just tested keeps the number below the kind's bits, so adding the two cannot
    // disturb either.
    storeLong(first + (static_cast<long>(kind) << storedKindShift));
    if (kind != DataKind::Set && kind != DataKind::Put)
        return true;
    while (at < id.size() && id[at] == ' ')
        ++at;
    if (at == id.size()) {
        printOutf("!ERROR: missing second argument of element \"%s\" in rule [%s]\n", id, rule);
        return false;
    }
    // Cut off before the position moves again: a put stores this remainder as text, spaces inside
    // it included.
    const std::string rest = id.substr(at);
    printOutf("    Store address: %5d [%s]\n", tables_.sequence.size(), rest);
    if (kind == DataKind::Set) {
        const long value = readNumber(id, at);
        if (!fitsStore(row, value, largestStoredValue))
            return false;
        storeLong(value);
    } else
        storeText(rest);
    return true;
}

/// The text that a literal matches; a named literal with a program text carries its name behind a byte 1.
std::string Build::literalText(int row)
{
    const Element& element = elem(row);
    // The referenced text wins; the element's own id is used when there is none.
    std::string text = plainText(getElemRef(row));
    if (text.empty())
        text = plainId(row);
    // An unquoted literal is a number that stands for bytes, the lowest first: 0x0D0A matches byte
    // 0x0A and then 0x0D.
    if (element.flags.has(ElemFlag::Unquoted)) {
        std::size_t at = 0;
        unsigned long value = static_cast<unsigned long>(readNumber(text, at));
        // Something other than spaces behind the number makes it invalid. So does reaching the
        // ceiling, at which readNumber stops growing, because the true value is then lost. The
        // element is flagged, and the error count stops the build in storeData.
        if (text.find_first_not_of(' ', at) != std::string::npos || value >= numberCeiling) {
            elem(row).routeFlags.set(RouteFlag::Conflict);
            ++errors_;
        }
        text.clear();
        // The test comes last so that the number 0 still gives one zero byte instead of an empty
        // text.
        do {
            text += static_cast<char>(value & 0xFF);
            value >>= 8;
        } while (value != 0);
    }
    // Adds the separator alone; the name follows in storeLiteralData. The extra byte has an effect
    // of its own: it lifts a one-byte literal to length two, which makes appendSequence treat it
    // as a keyword and so refer to the stored name.
    if (named(row) && element.pass > 0 && !getElemCode(row).empty())
        text += nameSeparator;
    return text;
}

/// Stores a keyword's text, with its name when the literal is named.
void Build::storeLiteralData(int row)
{
    std::string text = literalText(row);
    // The separator is taken off first, because the name may have to be derived from the bare text
    // and is added together with a new separator.
    if (!text.empty() && text.back() == nameSeparator)
        text.pop_back();
    if (text.size() < 1)
        return;
    if (named(row)) {
        std::string name = plainCode(row);
        // A named literal without a program text gets a name from its own letters and its state,
        // which keeps equal keywords in different states apart: "begin" in state 12 becomes
        // "begin12". This needs the numbers from numberStates.
        if (name.empty() && hasClass(text.front(), CharClass::Letter)) {
            name = text.substr(
                0, static_cast<std::size_t>(
                       std::ranges::find_if(text, [](char c) { return static_cast<unsigned char>(c) < ' '; }) -
                       text.begin()));
            if (stateOf(row) > 0)
                name += std::to_string(stateOf(row));
            // Written back to the element table, so the build changes the rule set. From here on
            // literalText finds a program text for this row and adds the separator.
            setElemCode(row, escapeText(name));
            putElem(row);
        }
        if (!name.empty())
            text += nameSeparator + name;
    }
    // A single byte without a name is decided by the transition alone, so nothing is stored and
    // the row keeps indirect 0.
    if (text.size() < 2)
        return;
    // Lowers the ASCII letters of the whole stored text, the name behind the separator included.
    if (elem(row).flags.has(ElemFlag::IgnoreCase))
        std::ranges::transform(text, text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; });
    newIndirect(row);
    storeText(text);
}

// The first sequence to claim a byte goes into the table; later ones queue up in the order they
// come, which is the order of the alternatives. A filler that finds the byte taken is dropped, but
// one that came first keeps its place at the head of the chain.
void Build::setTransition(int owner, int state, int byte, int address)
{
    // One row of the table per state. Entry 0 means that no transition exists, which works because
    // address 0 belongs to the fixed start and not to a state's sequence.
    const auto index = static_cast<std::size_t>(state * stateBytes + byte);
    std::int32_t& entry = tables_.transitions[index];
    if (entry > 0 && entry != address) {
        std::vector<int>& chain = chains_[static_cast<int>(index)];
        if (owner != fillOwner && std::ranges::count(chain, address) == 0)
            chain.push_back(address);
        return;
    }
    entry = address;
    chains_[static_cast<int>(index)] = {address};
}

void Build::setTransitions(int owner, int state, const std::vector<int>& bytes, int address)
{
    for (const int byte : bytes)
        setTransition(owner, state, byte, address);
}

/// The bytes on which an element can be entered, by its class or its first byte.
std::vector<int> Build::bytesOf(int row, std::string_view text)
{
    // An empty result means that the element cannot be entered, and appendSequence then adds
    // nothing for it. The text is looked at for literals alone.
    const Element& element = elem(row);
    std::vector<int> bytes;
    const auto addRange = [&bytes](int from, int to) {
        for (int byte = from; byte <= to; ++byte)
            bytes.push_back(byte);
    };
    const std::string builtin = builtinName(row);
    const std::string id = element.is(ElemType::Regex) ? plainId(row) : std::string();
    // Lets one branch serve a regular expression written exactly so and the built-in of the same
    // meaning. An empty name stands for "no such built-in".
    const auto means = [&](std::string_view regex, std::string_view name) {
        return (element.is(ElemType::Regex) && id == regex) || (!name.empty() && builtin == name);
    };
    if (element.is(ElemType::Literal)) {
        if (text.empty())
            return bytes;
        const auto first = static_cast<unsigned char>(text.front());
        // A set, so that a byte without a second case is listed once.
        std::set<int> own{first};
        if (element.flags.has(ElemFlag::IgnoreCase) && std::isalpha(first))
            own = {std::tolower(first), std::toupper(first)};
        // Excluding the first byte is enough, since verifyRuleSet refuses a negated literal with a
        // longer id. With case ignored, a negated "x" leaves out both "x" and "X".
        if (element.flags.has(ElemFlag::Negated)) {
            for (int byte = 0; byte < stateBytes; ++byte)
                if (!own.contains(byte))
                    bytes.push_back(byte);
        } else {
            bytes.assign(own.begin(), own.end());
        }
    } else if (means("[A-Za-z0-9_]", {})) {
        addRange('0', '9'), addRange('A', 'Z'), addRange('a', 'z'), bytes.push_back('_');
    } else if (means("[A-Za-z0-9]", {})) {
        addRange('0', '9'), addRange('A', 'Z'), addRange('a', 'z');
    } else if (means("[A-Za-z]", ".letter")) {
        addRange('A', 'Z'), addRange('a', 'z');
    } else if (means("[A-Z]", ".upcase")) {
        addRange('A', 'Z');
    } else if (means("[a-z]", ".locase")) {
        addRange('a', 'z');
    } else if (means("[0-9a-fA-F]", ".hex")) {
        addRange('0', '9'), addRange('A', 'F'), addRange('a', 'f');
    } else if (means("[0-9]", ".digit")) {
        addRange('0', '9');
    } else if (const auto chosen = element.is(ElemType::Regex) ? classBytes(id) : std::nullopt) {
        // Classes without a branch of their own are worked out here. Those that classBytes refuses
        // have already stopped the build in verifyRuleSet.
        bytes = *chosen;
    } else if (means(".", ".any") || means({}, ".sup") || means({}, ".act") || element.is(ElemType::Scan) ||
               element.is(actType) ||
               isOneOf(element.type, std::array{ElemType::Set, ElemType::Get, ElemType::Bios, ElemType::Job})) {
        // These are entered whatever the next byte is, so they claim every byte of the state.
        addRange(0, stateBytes - 1);
    } else if (builtin == ".chr" || builtin == ".arc") {
        bytes.push_back(builtinNumber(row) & 0xFF);
    }
    return bytes;
}

/// The words that carry on after an element: its own next state, then the continuation of each pending call.
void Build::appendContinuation(const std::vector<int>& calls)
{
    // Goes from the innermost call outwards, because the rule called last is the first to return.
    for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
        int last = *call;
        for (int row = elem(*call).pass, guard = 0; row > 0 && guard < elemTableSize; row = elem(row).pass, ++guard) {
            const Element& element = elem(row);
            const std::string builtin = builtinName(row);
            const int indirect = indirectOf_[static_cast<std::size_t>(row)];
            if (passesThrough(row) ||
                (!builtin.empty() && builtin != ".any" && builtin != ".sup" && builtin != ".act")) {
            } else if (isOneOf(element.type, std::array{ElemType::Set, ElemType::Get, ElemType::Bios, ElemType::Job})) {
                // These act without a state of their own, so their word is placed in the sequence
                // directly and the walk goes on to the element behind them.
                append(indirect, static_cast<int>(CoreOp::Data));
            } else if (builtin == ".sup") {
                append(indirect, static_cast<int>(CoreOp::Suspend));
            } else if (builtin == ".act") {
                append(indirect, static_cast<int>(CoreOp::Act));
            } else if (builtin == ".any") {
                append(indirect, static_cast<int>(CoreOp::AnyArgument));
            } else {
                // The same rule as in nextState: coming from the end of a loop's body, the jump's
                // second state is meant.
                const bool second = element.is(ElemType::Jump) && element.routeFlags.has(RouteFlag::TwoStates) &&
                                    element.join == elem(last).join && element.join >= 0;
                append(stateOf(row) + (second ? 1 : 0), static_cast<int>(CoreOp::Go));
                // Leaves the walk for this call alone. What follows it is now the business of the
                // state just named, and the next outer call adds its own words.
                break;
            }
            last = row;
        }
    }
    // A sequence closes with a Call word. When the last word is a Go it is converted in place,
    // marks kept: Go 9, Go 14 becomes Go 9, Call 14. A Go to state 0 turns into Call 0 this way,
    // which is how a rule returns. The caller must have appended its own words already.
    SeqEntry& end = tables_.sequence.back();
    if ((end.op & coreOpMask) == static_cast<int>(CoreOp::Go))
        end.op = (end.op & ~coreOpMask) | static_cast<int>(CoreOp::Call);
    else
        append(0, static_cast<int>(CoreOp::Call));
}

/// One element's sequence in a state: what it checks, then where it leads. Inlined into a caller's state, it
/// leads on through the continuations of the pending calls.
void Build::appendSequence(int state, int row, const std::vector<int>& calls, bool inlined)
{
    const Element& element = elem(row);
    const std::string text = element.is(ElemType::Literal) ? literalText(row) : std::string();
    const std::vector<int> bytes = bytesOf(row, text);
    // Leaves before a word is appended; a sequence that no byte leads to would only take up space.
    if (bytes.empty())
        return;
    const std::string builtin = builtinName(row);
    const int indirect = indirectOf_[static_cast<std::size_t>(row)];
    // Has to be read before the first append, since it is the address that the transitions get at
    // the end.
    const int address = static_cast<int>(tables_.sequence.size());
    // The length includes a separator added by literalText, so a named literal of one byte can
    // count as a keyword.
    const bool keyword = text.size() >= 2;
    const bool isData = isOneOf(element.type, std::array{ElemType::Set, ElemType::Get, ElemType::Bios, ElemType::Job});
    int owner = keyword ? keywordOwner : row;
    // Data access must not compete with real alternatives for a byte that already leads somewhere.
    if (isData)
        owner = fillOwner;
    // Writes the first word of the sequence, the one that carries the state number; the words
    // after it go through append without one.
    const auto first = [&](int value, CoreOp op, int mark = 0) {
        return append(value, static_cast<int>(op) | mark, state);
    };
    if (keyword) {
        // The bracket form is used only where the keyword is inlined into a caller's state; in its
        // own rule's state it is an ordinary keyword.
        int op = static_cast<int>(inlined && brackets_.contains(row) ? CoreOp::BracketKeyword : CoreOp::Keyword);
        // Relies on the order of CoreOp: the variant that ignores case is the value right after
        // the plain one, for both forms.
        if (element.flags.has(ElemFlag::IgnoreCase))
            ++op;
        first(indirect, static_cast<CoreOp>(op));
        append(nextState(row), static_cast<int>(CoreOp::Go));
    } else if (isData) {
        first(indirect, CoreOp::Data);
        append(nextState(row), static_cast<int>(CoreOp::Go));
    } else if (element.is(ElemType::Scan)) {
        first(0, CoreOp::Go);
    } else if (builtin == ".sup" || builtin == ".act" || element.is(actType)) {
        first(indirect, builtin == ".sup" ? CoreOp::Suspend : CoreOp::Act);
        append(nextState(row), static_cast<int>(CoreOp::Go));
    } else if (builtin == ".any" && indirect != 0) {
        first(indirect, CoreOp::AnyArgument);
        append(nextState(row), static_cast<int>(CoreOp::Go));
    } else {
        // ".arc" is decided by a byte that it does not read. The mark keeps run from adding the
        // consume bit to this word.
        first(nextState(row), CoreOp::Go, builtin == ".arc" ? buildNoConsume : 0);
    }
    // Without inlining there is no pending call, so this just closes the sequence.
    appendContinuation(inlined ? calls : std::vector<int>());
    setTransitions(owner, state, bytes, address);
}

/// Enters the expansion of an element (negative where a loop comes back to its jump), unless the same element with the
/// same pending calls is already being expanded further out: then a loop of the rule set can go round without reading
/// anything, and the build stops.
bool Build::enter(int row, const std::vector<int>& calls)
{
    // Once the build has given up, further expansions are refused, so the recursion unwinds
    // without a second message.
    if (loopReported_)
        return false;
    // Expansion can multiply words long before it nests deeply, so the size is tested on each
    // entry as well.
    if (tables_.sequence.size() > maxSequenceWords) {
        printOutf("!Build Aborted: the rules that rule [%s] calls need more than %d sequence words\n", elemTitle(head_),
                  maxSequenceWords);
    } else if (std::ssize(active_) < maxExpansionDepth && !active_.contains({row, calls})) {
        // The pending calls are part of the entry: one rule reached through two different callers
        // is no loop, while the same rule with the same callers is.
        return active_.insert({row, calls}), true;
    } else {
        printOutf("!Build Aborted: rule [%s] can repeat without reading anything\n",
                  elemTitle(elem(std::abs(row)).ruleHead));
    }
    loopReported_ = true;
    return false;
}

/// Whether what passes from an element to the head of a chain comes back to a loop's jump from the end of its body:
/// only then may the loop end there. Entered from before, a jump leads into the body alone.
bool Build::loopsBack(int from, int next) const
{
    // The flag for two states comes from numberStates, so this answers correctly only after that
    // phase.
    const Element& jump = elem(next);
    return next > 0 && jump.is(ElemType::Jump) && jump.routeFlags.has(RouteFlag::TwoStates) && jump.pass > 0 &&
           jump.join >= 0 && jump.join == elem(from).join;
}

/// The alternatives of a chain in a state. A jump among them stands for its loop: coming back, the loop may go
/// round again or end, and going round is tried first unless the jump is negated.
void Build::buildChain(int state, int first, bool back)
{
    // The sign keeps the two ways into a jump apart, so entering row 40 from before and coming
    // back to it (-40) can be under way together without being taken for a loop.
    const int key = back ? -first : first;
    if (!enter(key, {}))
        return;
    const ScopedEntry leave{active_, {key, {}}};
    // A jump's pass link is the way out of the loop and its fail link leads to the body. Entered
    // from before, the way out stays closed here.
    const int exit = back ? elem(first).pass : 0;
    // A negated jump prefers to stop. Since chains keep the order of arrival, building the exit
    // before the body is what makes the engine try it first.
    const bool exitFirst = back && elem(first).flags.has(ElemFlag::Negated);
    if (exitFirst)
        buildChain(state, exit, loopsBack(first, exit));
    // When the chain starts with a jump, buildAlternative skips that row, and its fail link brings
    // up the alternatives of the body.
    for (int row = first, guard = 0; row > 0 && guard < elemTableSize; row = elem(row).fail, ++guard)
        buildAlternative(state, row);
    if (exit > 0 && !exitFirst)
        buildChain(state, exit, loopsBack(first, exit));
}

/// An alternative built in the state of the element that opens its fork.
void Build::buildAlternative(int state, int row)
{
    const Element& element = elem(row);
    // A jump adds nothing itself: its loop was already handled by the chain that contains it.
    if (element.disabled() || element.is(ElemType::Jump))
        return;
    if (transparent(row)) {
        // An element that matches nothing gives way to what follows it, which is built into the
        // same state. With nothing behind it, the rule may end here.
        if (element.pass > 0)
            buildChain(state, element.pass, loopsBack(row, element.pass));
        else
            endsRule_.insert(state);
    } else if (isRuleCall(row)) {
        // Starts without pending calls; the called rule's first elements are copied into this
        // state rather than reached through a state of their own.
        std::vector<int> calls;
        expandOne(state, row, calls);
    } else if (!element.is(ElemType::Call) || element.routeFlags.has(RouteFlag::BuiltinCall)) {
        appendSequence(state, row, {}, false);
    }
}

// The counterpart of buildChain inside a called rule. The list of calls is shared by the whole
// recursion and is the same on return as on entry.
void Build::expandChain(int state, int first, std::vector<int>& calls, bool back)
{
    const int key = back ? -first : first;
    if (!enter(key, calls))
        return;
    const ScopedEntry leave{active_, {key, calls}};
    const int exit = back ? elem(first).pass : 0;
    const bool exitFirst = back && elem(first).flags.has(ElemFlag::Negated);
    // The exit goes first for the same reason as in buildChain, with the pending calls carried
    // along.
    if (exitFirst)
        expandChain(state, exit, calls, loopsBack(first, exit));
    for (int row = first, guard = 0; row > 0 && guard < elemTableSize; row = elem(row).fail, ++guard)
        expandOne(state, row, calls);
    if (exit > 0 && !exitFirst)
        expandChain(state, exit, calls, loopsBack(first, exit));
}

/// Puts the first elements of a called rule into the calling state.
void Build::expandOne(int state, int row, std::vector<int>& calls)
{
    const Element& element = elem(row);
    if (element.disabled() || element.is(ElemType::Jump))
        return;
    if (transparent(row)) {
        // Stays inside the called rule while something follows; at its end, the callers decide
        // what can come next.
        if (element.pass > 0)
            expandChain(state, element.pass, calls, loopsBack(row, element.pass));
        else
            endOfBranch(state, calls);
    } else if (isRuleCall(row)) {
        if (std::ssize(calls) >= maxPendingCalls) {
            // A state cut short here would leave the image unable to match what the rules describe.
            if (!loopReported_)
                printOutf("!Build Aborted: rule [%s] calls rules nested more than %d deep, up to [%s]\n",
                          elemTitle(head_), maxPendingCalls, elemTitle(element.ruleHead));
            loopReported_ = true;
            return;
        }
        // Pushed for the time of the expansion and popped below, so the alternatives that follow
        // see the caller's list unchanged.
        calls.push_back(row);
        // A called rule is entered from before, hence no coming back. A rule without elements
        // matches nothing, so what follows the call is looked at straight away.
        if (const int first = elem(element.targetRule).pass; first > 0)
            expandChain(state, first, calls, false);
        else
            endOfBranch(state, calls);
        calls.pop_back();
    } else {
        appendSequence(state, row, calls, true);
    }
}

/// A called rule that matches nothing here: what follows its call can begin in the state.
void Build::endOfBranch(int state, std::vector<int> calls)
{
    // Works on its own copy, since it uses up the calls from the innermost outwards. With calls 10
    // and 25 pending and nothing behind 25, the search goes on behind 10 with no call left. If
    // nothing follows a single one of them, the state itself may end the rule.
    while (!calls.empty()) {
        const int call = calls.back();
        calls.pop_back();
        if (const int next = elem(call).pass; next > 0) {
            expandChain(state, next, calls, loopsBack(call, next));
            return;
        }
    }
    endsRule_.insert(state);
}

// Phases

bool Build::verifyRuleSet()
{
    printOut("..Verifying rule set is complete\n");
    // The built rule comes first and the list grows while it is walked, until no new rule turns
    // up. It is therefore indexed, not iterated: appending may move its storage.
    rules_ = {head_};
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        const int rule = rules_[i];
        // Starts at the rule's head row, which is why the compiled types must include Rule.
        for (int row = rule, end = ruleEnd(rule); row < end; ++row) {
            const Element& element = elem(row);
            if (element.is(ElemType::Call) && !element.routeFlags.has(RouteFlag::BuiltinCall)) {
                if (element.targetRule > 0) {
                    // A rule called more than once, or calling itself, is listed once; this is
                    // what ends the outer loop.
                    if (std::ranges::count(rules_, element.targetRule) == 0) {
                        rules_.push_back(element.targetRule);
                        printOutf("    Participating Rule %4d [%s]\n", rules_.size() - 1,
                                  elemTitle(element.targetRule));
                    }
                } else if (element.subtype == 0 && !getElemId(row).empty()) {
                    // Just calls with a name and subtype 0 are refused; other calls without a
                    // target are let through and add nothing to a state.
                    printOutf("!Build Aborted: rule cannot be located [%s] %d\n", elemTitle(row),
                              row - levelFirst[curLevel]);
                    return false;
                }
            } else if (element.is(ElemType::Special)) {
                printOutf("!Build Aborted: the special sequence [?%s?] of rule [%s] says in words what it matches, "
                          "and no automaton can be built from it.\n",
                          elemTitle(row), elemTitle(rule));
                return false;
            } else if (element.is(ElemType::Regex) && !isCompiledRegex(plainId(row))) {
                printOutf("!Build Aborted: the regular expression [%s] of rule [%s] is neither \".\" nor a class of "
                          "ASCII characters such as [a-z_] or [^<&], the only ones an automaton is built from.\n",
                          elemTitle(row), elemTitle(rule));
                return false;
            } else if (!isOneOf(element.type, compiledTypes)) {
                printOut("!Build Aborted: element type not compiled by this version.\n");
                return false;
            }
            // A transition can exclude one byte but not a longer text, so a negated literal may
            // have at most one.
            if (element.is(ElemType::Literal) && element.flags.has(ElemFlag::Negated) && plainId(row).size() > 1) {
                printOut("!Build Aborted: Not option only functions with a single byte.\n");
                return false;
            }
        }
    }
    return true;
}

bool Build::testConfigurations()
{
    printOut("..Testing for Illegal Rule Configurations\n");
    // Walks the rules that verifyRuleSet collected and must run after it.
    for (const int rule : rules_) {
        for (int row = rule + 1, end = ruleEnd(rule); row < end; ++row) {
            if (!elem(row).routeFlags.has(RouteFlag::BuiltinCall))
                continue;
            const std::string name = builtinName(row);
            // The action is entered on every byte, so it has to be the last alternative; a fail
            // link shows that others stand behind it.
            if (name == ".act" && elem(row).fail > 0) {
                printOutf("!Build Aborted: Action only valid when at bottom of option list. [%s]\n", elemTitle(rule));
                return false;
            }
            if (name.starts_with('.') && std::ranges::count(compiledBuiltins, name) == 0) {
                printOutf("!Build Aborted: built-in \"%s\" not compiled by this version\n", name);
                return false;
            }
            // This stops the build as well, although the line printed is a warning.
            if (name.empty() || !name.starts_with('.')) {
                printOut("!WARNING: built-in not compiled by this version\n");
                return false;
            }
            // From here on the later phases can rely on the number fitting a byte.
            if ((name == ".chr" || name == ".arc") && builtinNumber(row) > largestByte) {
                printOutf("!Build Aborted: \"%s\" takes a byte from 0 to %d [%s]\n", plainId(row), largestByte,
                          elemTitle(rule));
                return false;
            }
        }
    }
    printOut("    None Found\n");
    return true;
}

void Build::numberStates()
{
    // State 0 is taken up front by no element, so that 0 can mean "no state" everywhere else.
    stateOwner_ = {0};
    // Gives a jump with a way out two numbers in a row. The row remembers the first, and
    // buildStates recognises the second by the equal owner just before it.
    const auto take = [this](int row) {
        elem(row).routeWork = static_cast<int>(stateOwner_.size());
        stateOwner_.push_back(row);
        if (elem(row).is(ElemType::Jump) && elem(row).pass > 0) {
            elem(row).routeFlags.set(RouteFlag::TwoStates);
            stateOwner_.push_back(row);
        }
    };
    // The fixed start of the sequence section enters state 1, so the first element of the built
    // rule must be numbered before all others.
    if (elem(head_).pass > 0)
        take(elem(head_).pass);
    std::vector<int> ordered = rules_;
    // Sorting makes the numbers follow the order of the rows, not the order in which calls were
    // found.
    std::ranges::sort(ordered);
    for (const int rule : ordered) {
        const int firstElem = elem(rule).pass;
        for (int row = rule + 1, end = ruleEnd(rule); row < end; ++row) {
            // A nonzero number is one given just now to the first element; leftovers of an earlier
            // build were reset in run.
            if (elem(row).routeWork != 0 || !startsState(row))
                continue;
            // The first element of a called rule needs no state, because its alternatives are
            // expanded into the states that call it. A jump is the exception: its loop has to come
            // back to something.
            if (row != firstElem || elem(row).is(ElemType::Jump))
                take(row);
        }
    }
    tables_.stateCount = static_cast<int>(stateOwner_.size());
}

/// Rules that call nothing but "_" rules are captured under their name, and so are those that call only such
/// rules; in the others, keywords carry the names of their processes.
void Build::classifyRules()
{
    // Calls of rules whose title starts with "_" are left out, so they do not keep a rule from
    // being atomic.
    const auto calls = [](int rule) {
        std::vector<int> called;
        for (int row = rule + 1, end = ruleEnd(rule); row < end; ++row)
            if (isRuleCall(row) && !elemTitle(elem(row).targetRule).starts_with('_'))
                called.push_back(elem(row).targetRule);
        return called;
    };
    // A silent rule still counts as simple for its callers; it just gets no name to be captured
    // under.
    const auto name = [this](int rule) {
        if (!elem(rule).flags.has(ElemFlag::Silent)) {
            elem(rule).routeFlags.set(RouteFlag::Accepting);
            namedRules_.insert(rule);
        }
    };
    std::set<int> simple;
    for (const int rule : rules_) {
        if (calls(rule).empty()) {
            printOutf("    Atomic Rule [%s]\n", elemTitle(rule));
            simple.insert(rule);
            name(rule);
        }
    }
    // Repeats until a pass adds nothing. With A calling B and B calling an atomic C, listed in
    // that order, the first pass takes B and the second takes A.
    for (bool grew = true; grew;) {
        grew = false;
        for (const int rule : rules_) {
            if (simple.contains(rule) || !std::ranges::all_of(calls(rule), [&](int c) { return simple.contains(c); }))
                continue;
            printOutf("    Semi-Atomic Rule [%s]\n", elemTitle(rule));
            simple.insert(rule);
            name(rule);
            grew = true;
            // Inside a semi-atomic rule, elements with a program text are named as well, besides
            // the rule itself.
            for (int row = rule + 1, end = ruleEnd(rule); row < end; ++row)
                if (!getElemCode(row).empty() && !elem(row).flags.has(ElemFlag::Silent))
                    elem(row).routeFlags.set(RouteFlag::Accepting);
        }
    }
    for (const int rule : rules_) {
        if (simple.contains(rule))
            continue;
        int previousNamed = 0;
        for (int row = rule + 1, end = ruleEnd(rule); row < end; ++row) {
            Element& literal = elem(row);
            if (!literal.is(ElemType::Literal) || literal.flags.has(ElemFlag::Silent))
                continue;
            // True for a literal that stands directly in its rule and not inside a group.
            const bool opens = elem(literal.groupParent).is(ElemType::Rule);
            const bool leadsToCall = literal.pass > 0 && isRuleCall(literal.pass);
            bool isNamed = opens || leadsToCall || !getElemCode(row).empty();
            // A literal right behind a named one adds no name of its own, provided that it has no
            // program text, stands in no fork and is followed by something. One name thus covers a
            // run of two literals.
            if (isNamed && previousNamed != 0 && elem(previousNamed).pass == row && literal.pass > 0 &&
                literal.fork == 0 && getElemCode(row).empty())
                isNamed = false;
            literal.routeFlags.set(RouteFlag::Accepting, isNamed);
            // Must be known before the states are built, where it selects the bracket form of a
            // keyword.
            if (isNamed && opens)
                brackets_.insert(row);
            previousNamed = isNamed ? row : 0;
        }
    }
}

bool Build::storeData()
{
    printOut("..Checking Instruction Format\n");
    // What stores data, in the order its data is stored.
    std::vector<int> storing;
    for (const int rule : rules_) {
        for (int row = rule + 1, end = ruleEnd(rule); row < end; ++row) {
            const Element& element = elem(row);
            const std::string builtin = builtinName(row);
            if (isOneOf(element.type, std::array{ElemType::Set, ElemType::Get, ElemType::Bios, ElemType::Job}) ||
                builtin == ".any" || builtin == ".sup" || builtin == ".act" || element.is(ElemType::Scan) ||
                element.is(actType))
                storing.push_back(row);
            else if (element.is(ElemType::Literal) && (literalText(row).size() >= 2 || named(row)))
                storing.push_back(row);
        }
    }
    // The number has to be known first, because the indirect words lie together in front of the
    // data. A literal that turns out to store nothing leaves its word unused, so this is an upper
    // bound.
    const int indirects = static_cast<int>(storing.size() + namedRules_.size());
    printOutf("    Indirects: %d\n", indirects);
    // Three fixed words are already there, so the first indirect word is number 3.
    nextIndirect_ = static_cast<int>(tables_.sequence.size());
    for (int i = 0; i < indirects; ++i)
        append(0, 0);

    for (const int row : storing) {
        const Element& element = elem(row);
        const std::string builtin = builtinName(row);
        bool stored = true;
        if (element.is(ElemType::Set))
            stored = storeArgs(row, DataKind::Set);
        else if (element.is(ElemType::Get))
            stored = storeArgs(row, DataKind::Get);
        else if (element.is(ElemType::Bios))
            stored = storeArgs(row, DataKind::Put);
        else if (element.is(ElemType::Job))
            stored = storeArgs(row, DataKind::Job);
        else if (element.is(ElemType::Literal))
            storeLiteralData(row);
        else {
            // The number comes from the program text of an act element, from the whole id of a
            // scan, and from behind the called name for a built-in. When it is missing, 0 is
            // stored.
            const std::string text = element.is(actType) ? plainCode(row)
                                     : element.is(ElemType::Scan)
                                         ? plainId(row)
                                         : plainId(row).substr(std::min<std::size_t>(
                                               static_cast<std::size_t>(element.argOffset), plainId(row).size()));
            std::size_t at = 0;
            const long number = readNumber(text, at);
            newIndirect(row);
            printOutf("    Store address: %5d [%d]\n", tables_.sequence.size(), number);
            // The value is appended even if it does not fit; the failure is counted, and the build
            // ends below.
            stored = fitsStore(row, number, largestStoredNumber);
            storeLong(number);
        }
        errors_ += stored ? 0 : 1;
    }
    for (const int rule : namedRules_) {
        // Has to be noted before newIndirect moves on to the next word.
        ruleName_[rule] = nextIndirect_;
        newIndirect(rule);
        // The rule's program text serves as the captured name; without one, the name is made from
        // its title.
        const std::string code = plainCode(rule);
        storeText(code.empty() ? std::string(scanExprName(elemTitle(rule), rule)) : code);
    }
    // Checked after the loops, so that the bad elements of all rules are listed in one run.
    if (errors_ != 0) {
        printOutf("!..Errors Detected: %d - Build Aborted\n", errors_);
        return false;
    }
    return true;
}

void Build::buildStates()
{
    // Starts at 1, since no element owns state 0. The comparison with the previous owner is
    // therefore valid for the first state too.
    for (int state = 1; state < tables_.stateCount; ++state) {
        const int owner = stateOwner_[static_cast<std::size_t>(state)];
        // A jump's second state is where its loop comes back to.
        buildChain(state, owner, owner == stateOwner_[static_cast<std::size_t>(state - 1)]);
    }
}

/// A state whose rule may end there returns on every byte that leads nowhere else.
void Build::fillRuleEnds()
{
    // Runs after the states are built, so the return lands behind the real alternatives on each
    // byte. It does not read its byte, which belongs to whatever follows the rule.
    for (const int state : endsRule_) {
        const int address = append(0, static_cast<int>(CoreOp::Call) | buildNoConsume, state);
        returnOf_[state] = address;
        for (int byte = 0; byte < stateBytes; ++byte)
            setTransition(endOwner, state, byte, address);
    }
}

/// Alternatives reached on one state and byte become one sequence that tries each in turn.
void Build::mergeAlternatives()
{
    // A sequence runs up to the next word that carries a state number.
    const auto sequenceEnd = [this](int address) {
        int end = address + 1;
        while (end < std::ssize(tables_.sequence) && tables_.sequence[static_cast<std::size_t>(end)].state == 0)
            ++end;
        return end;
    };
    // Equal chains share one merged sequence, so a class of many bytes with the same alternatives
    // costs its copies only once.
    std::map<std::vector<int>, int> merged;
    for (auto& [index, chain] : chains_) {
        if (chain.size() < 2)
            continue;
        // The address is read before the first word is appended, and so is that of the first mark.
        const auto [known, isNew] = merged.try_emplace(chain, static_cast<int>(tables_.sequence.size()));
        if (isNew) {
            const int state = index / stateBytes;
            // The mark reads the byte for all alternatives when each would; else each reads it for itself.
            const bool allConsume = std::ranges::all_of(chain, [this](int address) {
                return (tables_.sequence[static_cast<std::size_t>(address)].op & coreConsume) != 0;
            });
            int previousMark = -1;
            for (std::size_t i = 0; i < chain.size(); ++i) {
                const int address = chain[i];
                // The first mark carries the state, which makes the merged words one sequence.
                // When it reads the byte, the copies must not read it again, so their consume bit
                // is removed below.
                const int mark = append(0, static_cast<int>(CoreOp::Mark) | (i == 0 && allConsume ? coreConsume : 0),
                                        i == 0 ? state : 0);
                // Links each mark to the next by distance; the last keeps 0. With alternatives of
                // two and three words, marks at 100 and 103 hold 3 and 0.
                if (previousMark >= 0)
                    tables_.sequence[static_cast<std::size_t>(previousMark)].value = mark - previousMark;
                previousMark = mark;
                // Looked up after the first mark was appended. If the source is the last original
                // sequence, the state number in that mark is what ends it.
                const int end = sequenceEnd(address);
                for (int word = address; word < end; ++word) {
                    // Taken by value, because appending may move the list that it comes from.
                    SeqEntry copy = tables_.sequence[static_cast<std::size_t>(word)];
                    copy.state = 0;
                    if (word == address && allConsume)
                        copy.op &= ~coreConsume;
                    tables_.sequence.push_back(copy);
                }
                // The originals stay in place for now, since another byte may still lead to one of
                // them directly.
                mergeSources_.insert(address);
            }
        }
        tables_.transitions[static_cast<std::size_t>(index)] = known->second;
    }
}

/// Drops the sequences that merging left without a transition, and moves the transitions after them.
void Build::removeUnused()
{
    printOut("..Deleting temporary Sequences\n");
    // Collected after merging, so a source that some byte reaches on its own is kept and just the
    // orphaned ones go.
    std::set<int> used(tables_.transitions.begin(), tables_.transitions.end());
    std::vector<bool> deleted(tables_.sequence.size(), false);
    for (const int source : mergeSources_) {
        if (used.contains(source))
            continue;
        for (auto word = static_cast<std::size_t>(source);
             word < deleted.size() && (word == static_cast<std::size_t>(source) || tables_.sequence[word].state == 0);
             ++word)
            deleted[word] = true;
    }
    sizeBeforeRemoval_ = tables_.sequence.size();
    // Maps old addresses to new ones. With words 50 to 52 deleted and nothing before them, word 53
    // moves to 50.
    std::vector<int> moved(tables_.sequence.size(), 0);
    std::vector<SeqEntry> kept;
    for (std::size_t word = 0; word < tables_.sequence.size(); ++word) {
        moved[word] = static_cast<int>(kept.size());
        if (!deleted[word])
            kept.push_back(tables_.sequence[word]);
    }
    printOutf("    Size %d%% of Original\n", kept.size() * 100 / std::max<std::size_t>(sizeBeforeRemoval_, 1));
    // Transitions hold absolute addresses and must be moved. Marks need no change, because they
    // hold distances inside sequences that are kept whole, and neither do indirect words, because
    // the data lies in front of the first deleted word.
    for (std::int32_t& transition : tables_.transitions)
        transition = transition > 0 ? moved[static_cast<std::size_t>(transition)] : 0;
    for (auto& [state, address] : returnOf_)
        address = moved[static_cast<std::size_t>(address)];
    tables_.sequence = std::move(kept);
}

/// In the states of a named rule, ending the rule captures what it read.
void Build::markCaptures()
{
    for (int state = 1; state < tables_.stateCount; ++state) {
        const int rule = elem(stateOwner_[static_cast<std::size_t>(state)]).ruleHead;
        // Rules without a stored name keep their plain returns.
        const auto name = ruleName_.find(rule);
        if (name == ruleName_.end())
            continue;
        const auto capture = [&](std::size_t address) {
            SeqEntry& word = tables_.sequence[address];
            // A Call with value 0 returns from the rule; one with another value goes on to a state
            // and is left alone. Once changed, the word no longer passes this test, so it does no
            // harm that several bytes lead to it.
            if ((word.op & coreOpMask) == static_cast<int>(CoreOp::Call) && word.value == 0) {
                // Replaces the op and keeps the marks, so a return that reads its byte still reads
                // it as a capture.
                word.op = (word.op & ~coreOpMask) | static_cast<int>(CoreOp::Capture);
                word.value = name->second;
            }
        };
        for (int byte = 0; byte < stateBytes; ++byte) {
            auto address =
                static_cast<std::size_t>(tables_.transitions[static_cast<std::size_t>(state * stateBytes + byte)]);
            if (address == 0)
                continue;
            if ((tables_.sequence[address].op & coreOpMask) != static_cast<int>(CoreOp::Mark)) {
                capture(address);
                continue;
            }
            // Merged alternatives: each mark is followed by one, and its value is the distance to the next mark.
            for (;;) {
                // A mark is directly followed by the first word of its alternative, which is the
                // one that may be a return.
                capture(address + 1);
                const int next = tables_.sequence[address].value;
                if (next == 0)
                    break;
                address += static_cast<std::size_t>(next);
            }
        }
    }
}

/// Every value must fit its eleven bits, and the data the sixteen bits of an address.
bool Build::checkWords()
{
    // Data words are skipped, since they were split into value and op when stored. State numbers,
    // indirect numbers and the distances of marks are what can grow too large here.
    const int codeStart = nextIndirect_;
    bool fits = tables_.stateCount <= maxStates;
    for (std::size_t word = static_cast<std::size_t>(codeStart); word < tables_.sequence.size(); ++word)
        fits = fits && tables_.sequence[word].value <= coreValueMax;
    if (!fits)
        printOutf("!Build Aborted: %d states and %d words do not fit the image's %d-value words.\n",
                  tables_.stateCount - 1, tables_.sequence.size(), coreValueMax + 1);
    if (tables_.sequence.size() > maxSequenceWords) {
        printOutf("!WARNING: Outside of Sequence Section Space: %d\n", tables_.sequence.size());
        fits = false;
    }
    if (nextIndirect_ > dataSectionLimit) {
        printOutf("!WARNING: Outside of Data Section Space: %d\n", nextIndirect_);
        fits = false;
    }
    return fits;
}

bool Build::writeImage()
{
    const std::string name(scanExprName(elemTitle(head_), head_));
    // The name comes from the rule's title and becomes part of a path, so it is checked before the
    // path is put together.
    if (!isPlainFileName(name)) {
        printOutf("!Build Aborted: \"%s\" cannot name an image file.\n", name);
        return false;
    }
    const std::string folder = joinPath(folders().szDataRoot, "Automatons/AutoImages");
    const std::string path = joinPath(folder, name + ".$1.c");
    const std::string text = renderAutoImage(tables_);
    std::error_code error = makeFolders(folder);
    // The file is written only when the folder could be made; either error is reported through the
    // same message.
    if (error || (error = writeFileAtomic(path, text))) {
        printOutf("!Build Aborted: %s\n", saveFailureText(path, error));
        return false;
    }
    printOut("..Build Completed\n");
    int sequences = 0;
    // A sequence is counted by its first word, the one with a state number. Start words and data
    // carry none.
    for (const SeqEntry& entry : tables_.sequence)
        sequences += entry.state != 0 ? 1 : 0;
    printOutf("?    Number of States required: %d\n", tables_.stateCount - 1);
    printOutf("?    Number of Sequences required: %d\n", sequences);
    printOutf("?    Automaton Image: %s    bytes: %d\n", path, text.size());
    return true;
}

bool Build::run()
{
    // Comes before anything looks at rows, and is undone in effect by the new layout that
    // buildAutomaton asks for afterwards.
    expandVenue();
    coreHalt = false;
    documents().current().builtRule = head_;
    printOutf("\nBuild processing image for Rule [%s]\n", elemTitle(given_));
    if (testRecursion()) {
        printOut("!Build Aborted: Recursion Detected\n");
        return false;
    }

    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
        Element& element = elem(row);
        // Must be reset: numberStates passes over rows that already have a number, so a leftover
        // would survive as a state that this build does not have.
        element.routeWork = 0;
        element.routeFlags.clear(RouteFlag::Conflict);
        element.routeFlags.clear(RouteFlag::TwoStates);
        element.routeFlags.clear(RouteFlag::Accepting);
        if (element.is(ElemType::Rule)) {
            const std::string name = elemTitle(row);
            // Looks at every rule of the level, whether or not the built rule calls it.
            tables_.flags |= name == "_ws" ? static_cast<int>(ImageFlag::Whitespace) : 0;
            tables_.flags |= name == "_daccess" ? static_cast<int>(ImageFlag::DirectAccess) : 0;
            tables_.flags |= name == "_interp" ? static_cast<int>(ImageFlag::Interpreted) : 0;
        }
    }
    if ((tables_.flags & static_cast<int>(ImageFlag::DirectAccess)) != 0) {
        printOut("!Build Aborted: a rule \"_daccess\" asks for a direct transition table, which no image carries.\n");
        return false;
    }
    // The second check needs the rule list that the first one collects, so their order matters.
    if (!verifyRuleSet() || !testConfigurations())
        return false;

    // Numbers come before the data, because derived keyword names contain them, and names before
    // the data, because they decide what is stored.
    numberStates();
    classifyRules();
    // Sized for the whole element table so that it can be indexed by row directly.
    indirectOf_.assign(elemTableSize, 0);
    // The Sequence Section starts by returning, entering state 1 and returning.
    append(0, static_cast<int>(CoreOp::Call));
    append(1, static_cast<int>(CoreOp::Go));
    append(0, static_cast<int>(CoreOp::Call));
    if (!storeData())
        return false;
    // Everything in front of this address is fixed words, indirect words and data, which the later
    // passes leave untouched.
    const int codeStart = static_cast<int>(tables_.sequence.size());

    tables_.transitions.assign(static_cast<std::size_t>(tables_.stateCount * stateBytes), 0);
    buildStates();
    // States are incomplete after an aborted expansion, so nothing may be derived from them.
    if (loopReported_)
        return false;
    // The first word of a sequence reads its byte, unless it only looks at it.
    for (auto word = static_cast<std::size_t>(codeStart); word < tables_.sequence.size(); ++word) {
        // Data, suspend, any-argument and act words do their work without taking the byte, so they
        // are left without the consume bit. Merging depends on this bit and has to come later.
        SeqEntry& entry = tables_.sequence[word];
        const auto op = static_cast<CoreOp>(entry.op & coreOpMask);
        if (entry.state != 0 && (entry.op & buildNoConsume) == 0 && op != CoreOp::Data && op != CoreOp::Suspend &&
            op != CoreOp::AnyArgument && op != CoreOp::Act)
            entry.op |= coreConsume;
    }
    // These four depend on each other: returns must be last in the chains before they are merged,
    // originals can go only after merging, and captures are looked for in the final layout.
    fillRuleEnds();
    mergeAlternatives();
    removeUnused();
    markCaptures();
    // This mark matters during the build alone and is taken off before the words are checked and
    // written.
    for (SeqEntry& entry : tables_.sequence)
        entry.op &= ~buildNoConsume;
    nextIndirect_ = codeStart;
    return checkWords() && writeImage();
}

} // namespace

bool compileRule(int row)
{
    // Accepts a rule or an element that belongs to one; the row is checked first because the other
    // tests read the element.
    if (!isElemRow(row) || (elem(row).ruleHead == 0 && !elem(row).is(ElemType::Rule))) {
        printOut("!Build Aborted: no rule is selected.\n");
        return false;
    }
    return Build(row).run();
}

// The layout is renewed after a failed build too, since run expands the venue before its checks
// can fail.
bool buildAutomaton(int row)
{
    const bool built = compileRule(row);
    relayoutVenue();
    return built;
}

} // namespace tavrik
