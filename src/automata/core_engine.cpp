#include "automata/core_engine.h"

#include "automata/automaton_tables.h"
#include "automata/run_image.h"
#include "automata/signature.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "shell/flag_words.h"
#include "shell/settings.h"

#include <QCoreApplication>

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <tuple>

namespace tavrik {
namespace {

constexpr int maxFrames = 146; // what fits the engine's 4 KB frame area
/// The most alternatives an engine call keeps open for going back to.
constexpr std::size_t maxChoices = 4'000'000;
constexpr std::size_t maxOutput = 0x100000; // a matrix literal of 100 x 100 numbers and more
constexpr int pollEvery = 0x10000;
constexpr int noName = -1;
constexpr std::uint8_t nameSeparator = 1;
constexpr std::uint32_t storedNumberMask = 0xFFFFF;
constexpr int storedKindShift = 20;

/// The items of a signature: "(" and ")" brackets, "*" calls and "+" calls with an argument.
enum class Item { Open = 1, Close = 2, Call = 3, Argument = 5 };

/// The stored kinds of a data-access element.
enum class DataKind : int { Set = 1, Get = 2, Put = 3, Job = 9 };

/// The characters that continue a word for the engine's keywords: letters, digits, "-", ":" and "_".
constexpr bool continuesWord(std::uint8_t c)
{
    return hasClass(static_cast<char>(c), CharClass::Name) || c == ':';
}

/// Where a frame's "(" item stands: a bracket keyword leaves it pending until the frame's rule goes on.
enum class Bracket : std::uint8_t { None, Pending, Emitted };

struct CoreFrame {
    int pendingName = noName; ///< a keyword's name to emit as a "*" item
    int position = 0;         ///< the address of the frame's current word
    int alternative = 0;   ///< the alternative of the frame's last mark; without one a failed keyword may loop a scan
    std::size_t input = 0; ///< where the frame began: what a capture takes starts here
    int state = 0;
    int name = noName; ///< the keyword name of "(" and ")" items
    Bracket bracket = Bracket::None;
    long kept = 0; ///< the alternative it was last kept for, so that going back can restore it
};

/// Where the engine stands: its word, its cursor and what it keeps from one step to the next.
struct Place {
    int x = 0;
    std::size_t cursor = 0;
    int pending = 0;
    long loopStart = 0;
    std::uint8_t injected = 0;
    std::size_t lastStart = 0;
    std::size_t afterLast = 0;
    int lastLookup = 0;

    bool operator==(const Place&) const = default;
};

/// All that decides the engine's next steps. The engine is deterministic, so a state seen twice in one call means
/// the call would go round for ever. The alternatives it keeps open change nothing of that: the steps forward never
/// read them, so a round that only adds to them would add to them until none fit.
struct EngineState {
    Place place;
    long goneBack = 0;
    std::vector<CoreFrame> frames;
    std::string output;
    CoreRegisters registers{};
};

/// A frame as it decides the next steps: which alternative it was last kept for does not.
bool sameFrame(const CoreFrame& a, const CoreFrame& b)
{
    return std::tie(a.pendingName, a.position, a.alternative, a.input, a.state, a.name, a.bracket) ==
           std::tie(b.pendingName, b.position, b.alternative, b.input, b.state, b.name, b.bracket);
}

/// Thrown where the image words lead outside the image.
struct DamagedImage {};

/// An alternative not yet tried: the engine as it stood at the mark word, and where the alternative begins. A text
/// that one alternative cannot finish goes back to the latest of them, so the image accepts what its rules derive.
/// The frames are not copied: a frame that was there before is kept on a trail when it first changes afterwards.
struct Choice {
    long id = 0;
    Place place; ///< at the alternative
    std::size_t frameCount = 0;
    std::size_t trailSize = 0;
    std::size_t outputSize = 0;
    std::size_t registerWrites = 0;
};

class Engine {
public:
    Engine(const std::vector<std::uint16_t>& image, std::string_view input, CoreRegisters& registers,
           long long maxCycles, TraceOutput output)
        : maxCycles_(maxCycles), output_(output), image_(image), input_(input), registers_(registers),
          indexOffset_(image[2]), sequenceOffset_(image[4]), flags_(image[6]),
          stateCount_(static_cast<int>(sequenceOffset_ - indexOffset_) - 1)
    {
    }

    /// One engine call from the input position reached so far.
    int call();

    std::size_t inputOffset = 0;
    std::string output;
    std::vector<ItemPlace> places; ///< of the items of `output`
    long long cycles = 0;
    /// The furthest offset at which a way through the rules broke off.
    std::size_t refusedAt = 0;

private:
    bool tracing() const { return tracesDetail(output_, Sys2::Trace); }

    std::uint16_t seqWord(long index) const
    {
        const auto at = static_cast<std::size_t>(sequenceOffset_) + static_cast<std::size_t>(index);
        if (index < 0 || at >= image_.size())
            throw DamagedImage{};
        return image_[at];
    }
    /// Whether the word at an address is a loop marker; past the last word there is none.
    bool loopMarkerAt(long index) const
    {
        const auto at = static_cast<std::size_t>(sequenceOffset_) + static_cast<std::size_t>(index);
        return index >= 0 && at < image_.size() && (image_[at] & coreOpMask) == static_cast<int>(CoreOp::Loop);
    }
    std::uint32_t imageLong(int indirect, int extra) const
    {
        const long address = seqWord(indirect) + extra;
        return seqWord(address) | static_cast<std::uint32_t>(seqWord(address + 1)) << 16;
    }
    /// The byte of the Sequence Section at a byte address.
    std::uint8_t dataByte(long byteAddress) const
    {
        return static_cast<std::uint8_t>(seqWord(byteAddress / 2) >> (byteAddress % 2 * 8));
    }
    std::string textAt(long byteAddress) const
    {
        std::string text;
        for (std::uint8_t byte = 0; (byte = dataByte(byteAddress)) != 0 && byte != nameSeparator; ++byteAddress)
            text += static_cast<char>(byte);
        return text;
    }
    /// Whether the word at an address returns at once, reading nothing, or ends a capture, which returns as well;
    /// past the last word none does.
    bool returnsAt(long index) const
    {
        const auto at = static_cast<std::size_t>(sequenceOffset_) + static_cast<std::size_t>(index);
        if (index < 0 || at >= image_.size() || (image_[at] & coreConsume) != 0)
            return false;
        const int op = image_[at] & coreOpMask;
        return (op == static_cast<int>(CoreOp::Call) && image_[at] >> coreValueShift == 0) ||
               op == static_cast<int>(CoreOp::Capture);
    }
    std::uint8_t byteAt(std::size_t at) const { return at < input_.size() ? static_cast<std::uint8_t>(input_[at]) : 0; }
    int lookup(int state, std::uint8_t byte) const;
    void skipBlanks()
    {
        if ((flags_ & static_cast<int>(ImageFlag::Whitespace)) == 0)
            while (cursor_ < input_.size() && byteAt(cursor_) >= 1 && byteAt(cursor_) <= ' ')
                ++cursor_;
    }
    /// The top frame, to read or change: kept on the trail first when the latest alternative may need it back.
    CoreFrame& top()
    {
        keep(frames_.size() - 1);
        return frames_.back();
    }
    void keep(std::size_t frame)
    {
        if (!choices_.empty() && frames_[frame].kept < choices_.back().id) {
            trail_.emplace_back(frame, frames_[frame]);
            frames_[frame].kept = choices_.back().id;
        }
    }
    void pushFrame(CoreFrame frame)
    {
        frame.kept = choices_.empty() ? 0 : choices_.back().id;
        frames_.push_back(frame);
    }
    void popFrame()
    {
        keep(frames_.size() - 1);
        frames_.pop_back();
    }
    int advance() { return top().position = ++top().position; }
    /// Appends an item; `at` is where in the input its text begins, or none for the cursor.
    void emit(Item kind, std::string_view name, std::string_view text = {}, std::size_t at = std::string_view::npos);
    void emitName(Item kind, int name)
    {
        if (name != noName)
            emit(kind, textAt(name));
    }
    /// The top frame's rule goes on: the "(" item that its bracket keyword left pending comes out.
    void emitPendingBracket()
    {
        if (top().bracket != Bracket::Pending)
            return;
        top().bracket = Bracket::Emitted;
        emitName(Item::Open, top().name);
        pending_ = noName;
    }
    /// A keyword compared with the input from an offset: whether it matches, where the comparison ended in the
    /// input and in the keyword's stored text.
    struct KeywordMatch {
        bool matches;
        std::size_t end;
        long textAt;
    };
    KeywordMatch compareKeyword(int z, int op, std::size_t from) const;
    bool mayMatch(int word);
    bool mayReturn();
    void traceStep(std::uint8_t character, std::size_t at, bool consume, int op);
    /// How a word ends the engine call: with its outcome, traced as a step or at once.
    struct CallEnd {
        int outcome;
        bool traced = true;
    };
    using StepResult = std::optional<CallEnd>;
    static StepResult endIf(std::optional<int> outcome);
    // The handlers of the kinds of word.
    StepResult go(int z);
    StepResult callOrReturn(int z);
    void tailCall(int z);
    StepResult returnFromFrame();
    StepResult mark(int z);
    StepResult capture(int z);
    StepResult dataAccess(int z);
    StepResult keyword(int z, int op);
    StepResult suspend(int z);
    StepResult act(int z);
    StepResult pass();
    StepResult runWord(int z, int op);
    /// What step returns where the engine call goes on; no outcome is as low.
    static constexpr int goesOn = std::numeric_limits<int>::min();
    int step();
    Place place() const { return {x_, cursor_, pending_, loopStart_, injected_, lastStart_, afterLast_, lastLookup_}; }
    EngineState state() const { return {place(), goneBack_, frames_, output, registers_}; }
    /// Whether the engine stands where it stood, compared without a copy, the cheap parts first.
    bool standsAt(const EngineState& kept) const
    {
        return kept.place == place() && kept.goneBack == goneBack_ && kept.frames.size() == frames_.size() &&
               kept.output.size() == output.size() && kept.registers == registers_ &&
               std::ranges::equal(kept.frames, frames_, sameFrame) && kept.output == output;
    }
    bool repeats();
    void setRegister(int number, int value)
    {
        // Only going back undoes a write, and only to an alternative kept before it.
        if (!choices_.empty())
            registerWrites_.emplace_back(number, registers_[static_cast<std::size_t>(number)]);
        registers_[static_cast<std::size_t>(number)] = value;
    }
    void keepChoice(int alternative);
    std::optional<int> goBack(std::size_t at, CoreOutcome outcome);

    long long maxCycles_;
    TraceOutput output_;
    const std::vector<std::uint16_t>& image_;
    std::string_view input_;
    CoreRegisters& registers_;
    unsigned indexOffset_;
    unsigned sequenceOffset_;
    int flags_;
    int stateCount_;

    std::vector<CoreFrame> frames_;
    int x_ = 1;
    std::size_t cursor_ = 0;
    int pending_ = noName;
    long loopStart_ = -1;
    std::uint8_t injected_ = 0;
    std::size_t lastStart_ = 0;
    std::size_t afterLast_ = 0;
    int lastLookup_ = 0;
    int lines_ = 0;
    bool overflow_ = false;
    // Every endless round of the engine goes back at least once, so the state is checked on backward moves
    // only, against one kept at the 1st, 2nd, 4th, 8th... of them: a repeat shows within twice the round's length.
    std::optional<EngineState> kept_;
    long backMoves_ = 0;
    long nextKeep_ = 1;
    std::vector<Choice> choices_;
    long choicesMade_ = 0;
    /// How the last way through the rules ends when it is an alternative that was left out, since it returns
    /// to where nothing goes on: a text that all other ways refuse is refused as that one would refuse it.
    struct LastWay {
        int outcome;
        std::size_t cursor;
    };
    std::optional<LastWay> lastWay_;
    std::optional<int> leftOut_;                           ///< set by mayReturn for such an alternative
    std::vector<std::pair<std::size_t, CoreFrame>> trail_; ///< frames as they stood before they changed
    long goneBack_ = 0; ///< going back makes a state new, though it may look like one seen before
    std::vector<std::pair<int, int>> registerWrites_; ///< register and its value before, to undo going back
};

void Engine::keepChoice(int alternative)
{
    Place at = place();
    at.x = alternative;
    choices_.push_back({++choicesMade_, at, frames_.size(), trail_.size(), output.size(), registerWrites_.size()});
}

/// The text cannot go on here: try the latest alternative not yet tried, or refuse the text.
std::optional<int> Engine::goBack(std::size_t at, CoreOutcome outcome)
{
    refusedAt = std::max(refusedAt, std::min(at, input_.size()));
    if (choices_.empty()) {
        if (!lastWay_)
            return static_cast<int>(outcome);
        cursor_ = lastWay_->cursor;
        return lastWay_->outcome;
    }
    const Choice choice = choices_.back();
    choices_.pop_back();
    for (; trail_.size() > choice.trailSize; trail_.pop_back()) {
        const auto& [frame, before] = trail_.back();
        if (frames_.size() <= frame)
            frames_.resize(frame + 1);
        frames_[frame] = before;
    }
    frames_.resize(choice.frameCount);
    const Place& back = choice.place;
    std::tie(x_, cursor_, pending_, loopStart_, injected_, lastStart_, afterLast_, lastLookup_) =
        std::tie(back.x, back.cursor, back.pending, back.loopStart, back.injected, back.lastStart, back.afterLast,
                 back.lastLookup);
    top().position = x_;
    output.resize(choice.outputSize);
    while (!places.empty() && places.back().item >= output.size())
        places.pop_back();
    overflow_ = false;
    while (registerWrites_.size() > choice.registerWrites) {
        const auto [number, value] = registerWrites_.back();
        registers_[static_cast<std::size_t>(number)] = value;
        registerWrites_.pop_back();
    }
    ++goneBack_;
    return std::nullopt;
}

bool Engine::repeats()
{
    if (kept_ && standsAt(*kept_))
        return true;
    if (++backMoves_ == nextKeep_) {
        kept_ = state();
        nextKeep_ *= 2;
    }
    return false;
}

int Engine::lookup(int state, std::uint8_t byte) const
{
    if (state < 0 || state >= stateCount_)
        throw DamagedImage{};
    const std::size_t first = image_[indexOffset_ + static_cast<unsigned>(state)];
    const std::size_t end = image_[indexOffset_ + static_cast<unsigned>(state) + 1];
    int value = 0;
    for (std::size_t pair = first; pair + 1 < end && pair + 1 < image_.size(); pair += 2) {
        if (pair != first && (image_[pair + 1] & 0xFF) > byte)
            break;
        value = image_[pair] | ((image_[pair + 1] >> 12) & 0x7) << 16;
    }
    return value;
}

void Engine::emit(Item kind, std::string_view name, std::string_view text, std::size_t at)
{
    constexpr std::string_view opener[] = {"", "(", ")", "*", "", "+"};
    const auto index = static_cast<std::size_t>(kind);
    // A capture can hold a long text, which is tried at every place where it could end: it is copied once.
    const std::size_t escapes =
        kind == Item::Argument ? std::ranges::count_if(text, [](char c) { return c == '>' || c == '\\'; }) : 0;
    const std::size_t size =
        opener[index].size() + name.size() + (kind == Item::Argument ? text.size() + escapes + 2 : 0);
    if (output.size() + size > maxOutput) {
        overflow_ = true;
        return;
    }
    places.push_back({output.size(), at == std::string_view::npos ? cursor_ : at});
    output.append(opener[index]).append(name);
    if (kind == Item::Argument)
        output.append("<").append(escapes > 0 ? escapeItemText(text) : std::string(text)).append(">");
    if (tracing()) {
        constexpr std::string_view traced[] = {"", "!(", "!)", "?", "", ";"};
        printOut(fmt::format("{}{}{}\n", traced[index], name, kind == Item::Argument ? fmt::format("<{}>", text) : ""));
    }
}

/// Compares a keyword's text from its second byte; its first was read by the transition.
Engine::KeywordMatch Engine::compareKeyword(int z, int op, std::size_t from) const
{
    const bool folded =
        op == static_cast<int>(CoreOp::KeywordFolded) || op == static_cast<int>(CoreOp::BracketKeywordFolded);
    KeywordMatch match{true, from, static_cast<long>(seqWord(z)) * 2 + 1};
    bool wordMatch = false;
    for (std::uint8_t wanted = 0; (wanted = dataByte(match.textAt)) > nameSeparator; ++match.textAt, ++match.end) {
        std::uint8_t got = byteAt(match.end);
        if (folded && got >= 'A' && got <= 'Z')
            got = static_cast<std::uint8_t>(got - 'A' + 'a');
        if (got != wanted || match.end >= input_.size()) {
            match.matches = false;
            return match;
        }
        wordMatch = wordMatch || folded || continuesWord(got);
    }
    match.matches = !wordMatch || !continuesWord(byteAt(match.end));
    return match;
}

/// Whether the alternative that begins at a word can get past its first word here: a keyword that does not match
/// now never will, since going back to it restores this very place. Where it would stop counts as a refusal.
bool Engine::mayMatch(int word)
{
    const std::uint16_t head = seqWord(word);
    const int op = head & coreOpMask;
    constexpr int keywordOps[] = {static_cast<int>(CoreOp::Keyword), static_cast<int>(CoreOp::KeywordFolded),
                                  static_cast<int>(CoreOp::BracketKeyword),
                                  static_cast<int>(CoreOp::BracketKeywordFolded)};
    const bool returns = (op == static_cast<int>(CoreOp::Call) && head >> coreValueShift == 0) ||
                         op == static_cast<int>(CoreOp::Capture);
    if (returns && (head & coreConsume) == 0)
        return mayReturn();
    if (std::ranges::count(keywordOps, op) == 0)
        return true;
    // A keyword is one word: its text goes on right after its first byte, with no blank between.
    const std::size_t from = (head & coreConsume) != 0 ? cursor_ + 1 : afterLast_;
    const KeywordMatch match = compareKeyword(head >> coreValueShift, op, from);
    if (!match.matches)
        refusedAt = std::max(refusedAt, std::min(match.end, input_.size()));
    return match.matches;
}

/// Whether returning from the top frame here can lead on: the words that the frames below go on with either look
/// up the byte at the cursor in a state, which must lead somewhere, or return too; under the base frame the text
/// must be read to its end. A state that ends its rule on the byte leads to a return, so the way goes on down.
bool Engine::mayReturn()
{
    if (injected_ != 0)
        return true;
    const std::uint8_t character = byteAt(cursor_);
    bool returnedFurther = false; // through a state that ends its rule here
    const auto refuse = [&](CoreOutcome outcome) {
        refusedAt = std::max(refusedAt, cursor_);
        if (returnedFurther)
            leftOut_ = static_cast<int>(outcome);
        return false;
    };
    for (auto frame = frames_.rbegin() + 1; frame != frames_.rend(); ++frame) {
        if (frame + 1 == frames_.rend()) {
            if (cursor_ >= input_.size())
                return true;
            return refuse(frame->position + 1 == 1 ? CoreOutcome::NoMatch : CoreOutcome::InputLeft);
        }
        for (long word = frame->position + 1;; ++word) {
            const std::uint16_t next = seqWord(word);
            const int op = next & coreOpMask;
            const int z = next >> coreValueShift;
            if ((next & coreConsume) != 0)
                return true;
            if (op == static_cast<int>(CoreOp::Go) && z == 0)
                continue;
            if (op == static_cast<int>(CoreOp::Go) || (op == static_cast<int>(CoreOp::Call) && z != 0)) {
                const int to = lookup(z, character);
                if (to == 0)
                    return refuse(CoreOutcome::NoMatch);
                if (!returnsAt(to))
                    return true;
                returnedFurther = true;
                if (op == static_cast<int>(CoreOp::Call)) {
                    if (loopMarkerAt(to + 1))
                        return true;
                    break; // the tail call returns from this frame
                }
                // The frame that the go pushes returns at once, to the word after it, unless it is one too many.
                if (frames_.rend() - frame + 1 >= maxFrames)
                    return true;
                continue;
            }
            if (op == static_cast<int>(CoreOp::Call) || op == static_cast<int>(CoreOp::Capture))
                break; // returns as well: on to the frame below
            return true;
        }
    }
    return true;
}

/// A keyword word: on a match the engine goes on behind it, else it goes back.
Engine::StepResult Engine::keyword(int z, int op)
{
    // The blanks after the first byte were passed over with it, but they do not belong inside a keyword.
    KeywordMatch match = compareKeyword(z, op, afterLast_);
    if (match.matches && match.end == afterLast_)
        match.end = cursor_; // a keyword of one byte, which carries a name: the blanks after it go with it
    const bool matches = match.matches;
    const std::size_t position = match.end;
    const long at = match.textAt;

    if (!matches) {
        if (top().alternative == 0 && loopMarkerAt(x_ + 1)) {
            cursor_ = top().input;
            if (loopStart_ < 0)
                loopStart_ = static_cast<long>(cursor_) - 1;
            x_ = top().position = lastLookup_;
            return std::nullopt;
        }
        return endIf(goBack(position, CoreOutcome::NoMatch));
    }
    loopStart_ = -1;
    cursor_ = afterLast_ = position;
    advance();
    x_ = top().position;
    if (dataByte(at) == nameSeparator && dataByte(at + 1) != 0) {
        const int name = static_cast<int>(at + 1);
        if (dataByte(at + 1) == '_') {
            top().input = cursor_;
        } else {
            pending_ = top().name = name;
            if (op == static_cast<int>(CoreOp::BracketKeyword) || op == static_cast<int>(CoreOp::BracketKeywordFolded))
                top().bracket = Bracket::Pending;
        }
    }
    return std::nullopt;
}

/// A stored set, get, put or job: a register of the engine, or an item that the calculator runs.
Engine::StepResult Engine::dataAccess(int z)
{
    constexpr int registerCount = std::tuple_size_v<CoreRegisters>;
    const std::uint32_t stored = imageLong(z, 0);
    const auto kind = static_cast<DataKind>(stored >> storedKindShift & 0xF);
    const int number = static_cast<int>(stored & storedNumberMask);
    if (kind == DataKind::Job) {
        emit(Item::Call, fmt::format("job{{{}}}", number));
    } else if (kind == DataKind::Set) {
        const auto value = static_cast<int>(imageLong(z, 2));
        if (number < registerCount)
            setRegister(number, value);
        else
            emit(Item::Argument, fmt::format("dest{{.set{}}}+number{{{}}}*assign", number, value));
    } else if (kind == DataKind::Put) {
        emit(Item::Argument, fmt::format("dest{{.put{}}}+dest{{{}}}*assign", number, textAt((seqWord(z) + 2L) * 2)));
    } else if (kind == DataKind::Get && number < registerCount) {
        injected_ = static_cast<std::uint8_t>(registers_[static_cast<std::size_t>(number)]);
    }
    advance();
    x_ = top().position;
    return std::nullopt;
}

void Engine::traceStep(std::uint8_t character, std::size_t at, bool consume, int op)
{
    if (!tracing() || (!consume && !settings().sys1Flags.has(Sys1::TraceDetail)))
        return;
    std::string states;
    for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame)
        states += fmt::format(" {:3d}", frame->state);
    const char shown = character == '\n' || character == '\r' || character == 0 ? '#' : static_cast<char>(character);
    printOut(fmt::format("{:5d}   Char '{}'  {:3d}   {}   {:2d}  {:02x}  States:{}\n", ++lines_, shown, at,
                         consume ? 1 : 0, std::ssize(frames_) - 1, op, states));
}

/// One word: the outcome that ends the engine call, or goesOn.
int Engine::step()
{
    const std::uint16_t word = seqWord(x_);
    const int z = word >> coreValueShift;
    const int op = word & coreOpMask;
    const bool consume = (word & coreConsume) != 0;
    const std::uint8_t shown = byteAt(cursor_);
    const std::size_t shownAt = cursor_;
    if (consume) {
        lastStart_ = cursor_;
        afterLast_ = cursor_ + 1;
        ++cursor_;
    }
    skipBlanks();
    const std::uint8_t character = injected_ != 0 ? std::exchange(injected_, 0) : byteAt(cursor_);

    const bool looksUp = op == static_cast<int>(CoreOp::Go) || (op == static_cast<int>(CoreOp::Call) && z != 0);
    if (looksUp) {
        lastLookup_ = lookup(z, character);
        if (lastLookup_ == 0 && z != 0 && tracing())
            printOutf("!Problem at State: %d with char: 0x%02x\n", z, character);
    }
    const StepResult end = runWord(z, op);
    if (end && !end->traced)
        return end->outcome;
    traceStep(shown, shownAt, consume, op);
    if (end)
        return end->outcome;
    if (overflow_)
        return static_cast<int>(CoreOutcome::SignatureFull);
    return goesOn;
}

Engine::StepResult Engine::endIf(std::optional<int> outcome)
{
    if (outcome)
        return CallEnd{*outcome};
    return std::nullopt;
}

/// Pushes a frame for the state that the byte leads to.
Engine::StepResult Engine::go(int z)
{
    if (lastLookup_ != 0) {
        emitPendingBracket();
        x_ = lastLookup_;
        pushFrame({.position = x_, .input = lastStart_, .state = z});
    } else if (z != 0) {
        // A state that may end its rule returns on every byte that leads nowhere else, so this one cannot.
        return endIf(goBack(cursor_, CoreOutcome::NoMatch));
    } else {
        x_ = advance();
    }
    return std::nullopt;
}

/// With a state, a tail call into the state that the byte leads to; without, a return from the frame.
Engine::StepResult Engine::callOrReturn(int z)
{
    if (z == 0)
        return returnFromFrame();
    // Without a transition the state cannot end its rule here: the input breaks off or goes wrong.
    if (lastLookup_ == 0)
        return endIf(goBack(cursor_, CoreOutcome::NoMatch));
    tailCall(z);
    return std::nullopt;
}

void Engine::tailCall(int z)
{
    x_ = lastLookup_;
    top().state = z;
    top().alternative = 0;
    top().position = x_;
    if (top().bracket == Bracket::Pending) {
        emitPendingBracket();
    } else if (pending_ == noName) {
        emitName(Item::Call, std::exchange(top().pendingName, noName));
    } else {
        top().pendingName = std::exchange(pending_, noName);
    }
    if (loopMarkerAt(x_ + 1)) {
        if (loopStart_ < 0)
            loopStart_ = static_cast<long>(cursor_);
        const long limit = static_cast<long>(imageLong(seqWord(x_ + 1) >> coreValueShift, 0) & storedNumberMask);
        const long left = limit != 0 ? limit - (static_cast<long>(cursor_) - loopStart_) : 1;
        if (left < 1 || cursor_ >= input_.size()) {
            x_ = top().position = x_ + 2;
            loopStart_ = -1;
        }
    }
}

Engine::StepResult Engine::returnFromFrame()
{
    popFrame();
    if (frames_.empty())
        return CallEnd{static_cast<int>(CoreOutcome::FramesLeft), false};
    x_ = advance();
    if (top().bracket == Bracket::Emitted) {
        top().bracket = Bracket::None;
        emitName(Item::Close, top().name);
    }
    return std::nullopt;
}

/// Keeps the next alternative that can get past its first word, for going back to.
Engine::StepResult Engine::mark(int z)
{
    // The mark keeps the frame's start, so that a capture after an alternative still takes all it read.
    top().alternative = z != 0 ? x_ + z : 0;
    if (z != 0) {
        // Each further alternative has a mark of its own, the last one with no distance to another.
        int next = x_ + z;
        std::optional<int> leftOut;
        while (next != 0 && !mayMatch(next + 1)) {
            if (leftOut_)
                leftOut = std::exchange(leftOut_, std::nullopt);
            const int distance = seqWord(next) >> coreValueShift;
            next = distance != 0 ? next + distance : 0;
        }
        if (next == 0 && leftOut && choices_.empty() && !lastWay_)
            lastWay_ = LastWay{*leftOut, cursor_};
        if (choices_.size() >= maxChoices)
            return CallEnd{static_cast<int>(CoreOutcome::StackOverflow), false};
        if (next != 0)
            keepChoice(next);
    }
    x_ = advance();
    return std::nullopt;
}

/// Returns from the frame and emits what it read, under the capture's name.
Engine::StepResult Engine::capture(int z)
{
    const std::size_t began = top().input;
    popFrame();
    if (frames_.empty())
        return CallEnd{static_cast<int>(CoreOutcome::FramesLeft), false};
    x_ = advance();
    const std::string name = textAt(static_cast<long>(seqWord(z)) * 2);
    if (began < cursor_ && !name.starts_with('_') && afterLast_ > began)
        emit(Item::Argument, name, input_.substr(began, std::min(afterLast_, input_.size()) - began), began);
    return std::nullopt;
}

/// Ends the engine call with the word's number, where the input stands.
Engine::StepResult Engine::suspend(int z)
{
    return CallEnd{static_cast<int>(imageLong(z, 0) & storedNumberMask), false};
}

/// Ends the engine call with the word's number; the next call begins where this one stands.
Engine::StepResult Engine::act(int z)
{
    inputOffset = cursor_;
    return CallEnd{static_cast<int>(imageLong(z, 0) & storedNumberMask), false};
}

/// A word that does nothing but lead to the next: a loop marker, or one of no known kind.
Engine::StepResult Engine::pass()
{
    x_ = advance();
    return std::nullopt;
}

// A switch onto the handlers rather than a table of pointers to them: the engine takes a step for each byte it reads,
// and a call through a pointer, which the compiler cannot inline, made the engine a tenth slower.
Engine::StepResult Engine::runWord(int z, int op)
{
    switch (static_cast<CoreOp>(op)) {
    case CoreOp::Go:
        return go(z);
    case CoreOp::Call:
        return callOrReturn(z);
    case CoreOp::Mark:
        return mark(z);
    case CoreOp::Capture:
        return capture(z);
    case CoreOp::Data:
        return dataAccess(z);
    case CoreOp::Keyword:
    case CoreOp::KeywordFolded:
    case CoreOp::BracketKeyword:
    case CoreOp::BracketKeywordFolded:
        return keyword(z, op);
    case CoreOp::Suspend:
        return suspend(z);
    case CoreOp::Act:
        return act(z);
    default:
        return pass();
    }
}

int Engine::call()
{
    cursor_ = inputOffset;
    frames_.clear();
    frames_.push_back({.position = 1, .input = cursor_});
    x_ = 1;
    pending_ = noName;
    loopStart_ = -1;
    injected_ = 0;
    lastStart_ = afterLast_ = cursor_;
    lastLookup_ = 0;
    overflow_ = false;
    output.clear();
    places.clear();
    kept_.reset();
    backMoves_ = 0;
    nextKeep_ = 1;
    choices_.clear();
    lastWay_.reset();
    leftOut_.reset();
    trail_.clear();
    goneBack_ = 0;
    registerWrites_.clear();
    refusedAt = cursor_;
    try {
        for (;;) {
            if (coreHalt)
                return static_cast<int>(CoreOutcome::Halted);
            if (++cycles % pollEvery == 0)
                QCoreApplication::processEvents();
            const std::uint16_t word = seqWord(x_);
            const int from = x_;
            if (const int outcome = step(); outcome != goesOn) {
                if ((word & coreOpMask) != static_cast<int>(CoreOp::Suspend) &&
                    (word & coreOpMask) != static_cast<int>(CoreOp::Act))
                    inputOffset = cursor_;
                return outcome;
            }
            if (std::ssize(frames_) >= maxFrames) {
                inputOffset = cursor_;
                return static_cast<int>(CoreOutcome::StackOverflow);
            }
            // The rules are through, or the input is: done when both are, else an alternative may do better.
            std::optional<int> refused;
            if (cursor_ > input_.size())
                refused = goBack(input_.size(), CoreOutcome::FramesLeft);
            else if ((x_ == 1 || frames_.size() <= 1) && cursor_ < input_.size())
                refused = goBack(cursor_, x_ == 1 ? CoreOutcome::NoMatch : CoreOutcome::InputLeft);
            else if (x_ == 1 || frames_.size() <= 1)
                break;
            if (refused) {
                inputOffset = cursor_;
                return *refused;
            }
            if (cycles >= maxCycles_) {
                inputOffset = cursor_;
                return static_cast<int>(CoreOutcome::TooManyCycles);
            }
            if (x_ <= from && repeats()) {
                inputOffset = cursor_;
                return static_cast<int>(CoreOutcome::NoProgress);
            }
        }
    } catch (const DamagedImage&) {
        return static_cast<int>(CoreOutcome::Damaged);
    }
    inputOffset = cursor_;
    return 0;
}

} // namespace

std::string_view coreOutcomeMessage(int outcome)
{
    switch (outcome) {
    case -1:
        return "!Internal Core ...... More Rules than Signature\n";
    case -2:
        return "!Internal Core ...... More Signature than Rules\n";
    case -3:
        return "!Internal Core ...... Does not Conform to Syntax Rules\n";
    case -4:
        return "!Internal Core ...... Stack Overflow\n";
    case -5:
        return "!Internal Core ...... Halted by the Operator\n";
    case -6:
        return "!Internal Core ...... Image leads outside itself\n";
    case -7:
        return "!Internal Core ...... Signature longer than 1048576 bytes\n";
    case -8:
        return "!Internal Core ...... Abort - More than 2 Billion cycles.\n";
    case -9:
        return "!Internal Core ...... Stopped: no progress\n";
    default:
        return "?Internal Core ...... Successful Completion\n";
    }
}

CoreResult runCoreEngine(const std::vector<std::uint16_t>& image, std::string_view input, CoreRegisters& registers,
                         long long maxCycles, TraceOutput output)
{
    Engine engine(image, input, registers, maxCycles, output);
    CoreResult result;
    int label = 0;
    std::size_t lastOffset = 0;
    auto lastRegisters = registers;
    do {
        result.outcome = engine.call();
        result.refusedAt = engine.refusedAt;
        result.stopped = engine.inputOffset;
        if (result.outcome >= 0) {
            // The pieces of many engine calls are held to the bound of one.
            const std::string labelText = fmt::format("#{}", label++);
            if (result.signature.size() + labelText.size() + engine.output.size() > maxOutput) {
                result.outcome = static_cast<int>(CoreOutcome::SignatureFull);
                break;
            }
            for (const ItemPlace& place : engine.places)
                result.places.push_back({result.signature.size() + labelText.size() + place.item, place.input});
            result.signature.append(labelText).append(engine.output);
        }
        // Suspending or acting where the last call began, with the same registers, would repeat it for ever.
        if (result.outcome >= 0 && engine.inputOffset == lastOffset && registers == lastRegisters &&
            engine.inputOffset < input.size())
            result.outcome = static_cast<int>(CoreOutcome::NoProgress);
        lastOffset = engine.inputOffset;
        lastRegisters = registers;
    } while (result.outcome >= 0 && engine.inputOffset < input.size());
    return result;
}

} // namespace tavrik
