#include "automata/interpreter.h"

#include "automata/builtins.h"
#include "automata/page_queries.h"
#include "automata/run_image.h"
#include "automata/run_state.h"
#include "elements/char_class.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/scan.h"
#include "panels/frame_items.h"
#include "panels/mimic_chain.h"
#include "panels/rule_index.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "shell/cursor_kind.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

/// Keeps a faulty diagram from hanging the program. It also bounds the stack, since a step pushes few frames.
constexpr int stepBudget = 2048;
/// The image of an element after which windows open minimised.
constexpr int minimiseImage = 98;

enum class FrameKind { Choice, Repeat, Entry, Call };

struct AutoFrame {
    FrameKind kind = FrameKind::Choice;
    int element = 0;
    NodeId node = 0;
    std::size_t stepStart = 0;           ///< where the element began to read
    std::optional<std::size_t> position; ///< the cursor to go back to after a failure
};

/// What a step leaves to be done.
enum class Next { FollowLinks, RunElement, Stop };

/// The text that a literal matches.
std::string literalText(int row)
{
    const std::string title = elemTitle(row);
    if (!elem(row).flags.has(ElemFlag::Unquoted))
        return title;
    std::string_view digits = title;
    if (!startsWithNoCase(digits, "0x"))
        return {static_cast<char>(leadingInt(leadingRun(digits, CharClass::Digit)))};
    digits.remove_prefix(2);
    return {static_cast<char>(scanHex(digits))};
}

char lowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Reads a literal as the compiled automaton does: a case-insensitive one in either case, a negated one of one byte
/// as any one byte but that, and a negated longer one, which no automaton can be built of, never.
bool matchLiteral(AutoInput& input, const Element& literal, const std::string& text)
{
    const bool ignoreCase = literal.flags.has(ElemFlag::IgnoreCase);
    const bool negated = literal.flags.has(ElemFlag::Negated);
    if (!ignoreCase && !negated)
        return input.match(text);
    const std::string next = input.nextCharacters(std::max<std::size_t>(text.size(), 1));
    const auto same = [ignoreCase](char a, char b) { return ignoreCase ? lowerCase(a) == lowerCase(b) : a == b; };
    if (negated)
        return text.size() == 1 && next.size() == 1 && !same(next[0], text[0]) && input.match(next);
    return next.size() == text.size() && std::ranges::equal(next, text, same) && input.match(next);
}

std::string titleFrom(int row, int offset)
{
    const std::string title = elemTitle(row);
    return title.substr(std::min(static_cast<std::size_t>(offset), title.size()));
}

/// A query ends at its first blank; the path of a page may hold blanks.
AutoResult queryByTitle(RuleRun& run, int row)
{
    const std::string named = titleFrom(row, elem(row).nameOffset);
    return biXPath(run, row, namesLocalPage(named) ? named : named.substr(0, named.find(' ')));
}

/// The title behind the built-in's name, or all of it when the name stands in the rl attribute instead.
std::string builtinArgument(int row)
{
    const Element& call = elem(row);
    if (call.argOffset != 0)
        return titleFrom(row, call.argOffset);
    const std::string title = elemTitle(row);
    if (!title.starts_with(builtinNames.at(call.targetRule)))
        return title;
    return std::string(trimLeft(title.substr(std::min(title.find(' '), title.size()))));
}

void makeTimersDue(int head)
{
    const int timer = findBuiltin("_timer");
    for (int row = head, end = ruleEnd(head); row < end; ++row)
        if (Element& call = elem(row); call.routeFlags.has(RouteFlag::BuiltinCall) && call.targetRule == timer)
            call.timerDue = 0;
}

class Interpreter {
public:
    /// A run that another one starts, through a timer or a link, takes over its input and what is left of its steps.
    int run(int start, std::string_view input)
    {
        const bool nested = running_;
        const ScopedValue running(running_, true);
        Next next = Next::RunElement;
        if (!nested)
            dropStaleWait();
        if (resumes(start, nested)) {
            resume();
            next = followLinks();
        } else {
            begin(start);
            if (!nested) {
                start_ = start;
                startAfresh(input);
            }
        }
        while (next != Next::Stop && element_ > 0 && steps_ < stepBudget) {
            ++steps_;
            next = step();
            if (next == Next::FollowLinks)
                next = followLinks();
        }
        if (next != Next::Stop && element_ > 0 && !nested)
            printOutf("!The run stopped after %d steps, before [%s]: a rule may call itself without end.\n", stepBudget,
                      elemTitle(element_));
        run_.input.write({});
        return element_;
    }

    bool isRunning() const { return running_; }
    RuleRun& ruleRun() { return run_; }

private:
    /// A run that waits at a panel goes on when it is resumed, or when the element it started at runs again.
    bool resumes(int start, bool nested) const
    {
        if (chain().automaton != WaitState::Waiting)
            return false;
        return start == 0 ||
               (!nested && start == start_ && isElemRow(waitElement_) && elem(waitElement_).nodeAddress == waitNode_);
    }

    /// The step that a run waits at belongs to a diagram; once that was closed or replaced, its node may be another's.
    void dropStaleWait()
    {
        if (chain().automaton != WaitState::Waiting || documents().treeIsOpen(waitTree_))
            return;
        printOut("!The waiting run ends here: the diagram that held the step it waited at was closed or replaced.\n");
        chain().automaton = WaitState::None;
        if (chain().mark == waitNode_)
            chain().mark = 0;
        waitElement_ = 0;
        waitNode_ = 0;
    }

    void begin(int start)
    {
        stack_.clear();
        element_ = previous_ = start;
        run_.input.rewind();
        run_.newBrowser = run_.browserReached = false;
        run_.flags.set(AutoRunFlag::Running);
        if (chain().automaton == WaitState::Waiting)
            chain().automaton = WaitState::None;
        endQueries(run_);
    }

    void startAfresh(std::string_view input)
    {
        steps_ = 0;
        run_.result = AutoResult::Failed;
        run_.input.reset(input);
        forgetReleasedPageNode(run_);
    }

    /// The wait element counts as failed.
    void resume()
    {
        chain().automaton = WaitState::None;
        if (chain().mark == waitNode_)
            chain().mark = 0;
        run_.result = AutoResult::Failed;
        element_ = waitElement_;
    }

    void goTo(int row) { previous_ = std::exchange(element_, row); }

    void push(FrameKind kind) { stack_.push_back({kind, element_, run_.node, stepStart_, stepStart_}); }

    FrameKind pop()
    {
        const AutoFrame frame = stack_.back();
        stack_.pop_back();
        goTo(frame.element);
        run_.node = frame.node;
        stepStart_ = frame.stepStart;
        if (run_.result != AutoResult::Matched && frame.position)
            run_.input.moveTo(*frame.position);
        return frame.kind;
    }

    // One step

    Next conclude(AutoResult result)
    {
        run_.result = result;
        return Next::FollowLinks;
    }

    Next step()
    {
        const int row = shell().interaction().curElement = ElementRow{element_};
        const Element& element = elem(row);
        stepStart_ = run_.input.cursor();
        if (element.image == minimiseImage)
            run_.flags.set(AutoRunFlag::StartMinimised);
        if (element.disabled())
            return conclude(AutoResult::Failed);
        if (element.routeFlags.has(RouteFlag::Entry))
            return enter(element);
        if (element.is(ElemType::Call) || element.routeFlags.has(RouteFlag::GroupBox))
            return call(element);

        switch (element.kind()) {
        case ElemType::Operator:
        case ElemType::Panel:
            return waitAtPanel(element.nodeAddress);
        case ElemType::FileSource:
            runImageCall(getElemId(row), ImageArgument::FilePath, &run_.input);
            return conclude(AutoResult::Matched);
        case ElemType::XPath:
            return conclude(queryByTitle(run_, row));
        case ElemType::Succeed:
            return conclude(AutoResult::Matched);
        case ElemType::Jump:
            return repeat();
        case ElemType::Literal:
            return conclude(matchedIf(matchLiteral(run_.input, element, literalText(row))));
        case ElemType::Formula:
            runElementFormula(run_, row, TraceOutput::Hidden);
            return conclude(resultByPass(row));
        case ElemType::Url:
            shell().openWebLink(row);
            return conclude(resultByPass(row));
        default:
            return Next::FollowLinks;
        }
    }

    Next enter(const Element& head)
    {
        if (!head.routeFlags.has(RouteFlag::BuiltinCall) || head.routeFlags.has(RouteFlag::GroupBox)) {
            push(FrameKind::Entry);
            return conclude(AutoResult::Matched);
        }
        if (head.targetRule > 0)
            return conclude(runBuiltin(run_, head.targetRule, element_, run_.input.rest()));
        printOutf("  None existent Function/Rule %d  \n", element_);
        return conclude(AutoResult::Matched);
    }

    Next call(const Element& call)
    {
        // A click on a button runs it from its pass link.
        if (itemKind(call) == ItemKind::Button)
            return conclude(AutoResult::Failed);
        if (call.routeFlags.has(RouteFlag::BuiltinCall))
            return callBuiltin(call.targetRule);
        if (call.argOffset == 0)
            return callRule(call.targetRule);
        runImageCall(getElemId(element_), ImageArgument::Text, &run_.input);
        return conclude(AutoResult::Matched);
    }

    Next callBuiltin(int slot)
    {
        if (slot >= builtinClassFirst)
            return Next::FollowLinks;
        if (slot > 0)
            return conclude(runBuiltin(run_, slot, element_, builtinArgument(element_)));
        printOutf("  Non existent Function/Rule %d  \n", element_);
        return conclude(AutoResult::Matched);
    }

    Next callRule(int target)
    {
        const std::string name = target > 0 ? elemTitle(target) : "";
        const int level = target > 0 ? elem(target).level : 0;
        if (level == 1 && !name.starts_with("vqzt"))
            return Next::Stop;
        printOutf("call:  %d %2d  [%s]\n", target, level, name);
        if (target <= 0)
            return conclude(queryByTitle(run_, element_));

        push(FrameKind::Call);
        if (const int offset = elem(target).argOffset; offset != 0) {
            run_.input.stepToNextText();
            run_.input.write(titleFrom(element_, offset));
            setTextRegister("_value", run_.input.rest());
        } else {
            stack_.back().position.reset();
        }
        makeTimersDue(target);
        goTo(target);
        return Next::RunElement;
    }

    /// Coming back to a jump gives up the choices that were made inside its loop.
    Next repeat()
    {
        if (element_ >= previous_)
            push(FrameKind::Repeat);
        while (!stack_.empty() && stack_.back().element > element_)
            stack_.pop_back();
        if (stack_.empty())
            return Next::Stop;
        run_.result = AutoResult::Matched;
        goTo(elem(element_).fail);
        return Next::RunElement;
    }

    Next waitAtPanel(NodeId definition)
    {
        if (!shell().openPanel(definition) || chain().automaton == WaitState::Refused)
            return conclude(AutoResult::Aborted);
        chain().automaton = WaitState::Waiting;
        waitElement_ = element_;
        waitNode_ = chain().mark = definition;
        waitTree_ = documents().current().treeNumber;
        const int rule = isElemRow(start_) ? elem(start_).ruleHead : 0;
        printOutf("?Rule [%s] waits at [%s]: run the rule again to go on.\n", elemTitle(rule), elemTitle(element_));
        return Next::Stop;
    }

    // From one step to the next

    Next followLinks()
    {
        Next next = Next::FollowLinks;
        while (next == Next::FollowLinks) {
            const Element& element = elem(element_);
            if (run_.result == AutoResult::Aborted)
                return Next::Stop;
            next = Next::RunElement;
            if (run_.result == AutoResult::Matched && element.pass > 0)
                pass(element);
            else if (run_.result == AutoResult::Failed && element.fail > 0)
                goTo(element.fail);
            else
                next = backtrack();
        }
        return next;
    }

    void pass(const Element& element)
    {
        const bool hasAlternative = element.fail != 0 && !element.routeFlags.has(RouteFlag::Entry);
        stepStart_ = std::min(stepStart_, run_.input.cursor());
        if (hasAlternative || element.flags.has(ElemFlag::Repeat))
            push(FrameKind::Choice);
        goTo(element.pass);

        const Element& next = elem(element_);
        if (next.routeFlags.has(RouteFlag::BuiltinCall))
            return;
        // A choice keeps its position, from which its alternative reads.
        if (!stack_.empty() && stack_.back().kind != FrameKind::Choice)
            stack_.back().position = next.argOffset != 0 ? std::optional(run_.input.cursor()) : std::nullopt;
        if (next.argOffset != 0)
            run_.input.stepToNextText();
    }

    /// Pops frames up to the one at which the run goes on.
    Next backtrack()
    {
        while (!stack_.empty()) {
            const FrameKind kind = pop();
            if (kind == FrameKind::Call)
                return conclude(resultByPass(element_));
            if (kind == FrameKind::Entry)
                continue;
            if (elem(element_).flags.has(ElemFlag::Repeat))
                return Next::RunElement;
            if (run_.result == AutoResult::Failed)
                return Next::FollowLinks;
        }
        return Next::Stop;
    }

    /// Whether the run waits at a panel, and the step that the diagram marks, as the panel view holds them: the
    /// panel's buttons resume the run.
    static ChainRun& chain() { return shell().panelState().chain; }

    RuleRun run_;
    std::vector<AutoFrame> stack_;
    int element_ = 0; ///< the row of the next step
    int previous_ = 0;
    int start_ = 0; ///< where the last fresh run started
    int waitElement_ = 0;
    NodeId waitNode_ = 0;
    std::uint64_t waitTree_ = 0;
    int steps_ = 0;
    std::size_t stepStart_ = 0;
    bool running_ = false;
};

} // namespace

struct RuleInterpreter::Engine {
    Interpreter interpreter;
};

namespace {

/// The frame's rule interpreter.
Interpreter& interpreter()
{
    std::shared_ptr<RuleInterpreter::Engine>& engine = shell().ruleInterpreter().engine;
    if (!engine)
        engine = std::make_shared<RuleInterpreter::Engine>();
    return engine->interpreter;
}

} // namespace

bool ruleRunIsPaused()
{
    return interpreter().ruleRun().paused;
}

int runAutomaton(int start, std::string_view input)
{
    if (interpreter().ruleRun().paused) {
        printOut("!A rule is running. Wait for it, or stop it with Halt Rule Test.\n");
        return 0;
    }
    if (interpreter().isRunning())
        return interpreter().run(start, input);

    const BusyCursor busy;
    const int stoppedAt = interpreter().run(start, input);
    interpreter().ruleRun().flags = {};
    shell().redraw(Pane::Diagram);
    return stoppedAt;
}

int callRuleByName(std::string_view name, std::string_view input)
{
    Interaction& interaction = shell().interaction();
    const auto rowOf = [name](int firstEntry) {
        const auto found = std::find_if(ruleIndex.begin() + firstEntry, ruleIndex.end(),
                                        [name](const RuleIndexEntry& entry) { return elemTitle(entry.elem) == name; });
        return found == ruleIndex.end() ? 0 : found->elem;
    };
    // The diagram's own rule goes before one of that name in the palette or the settings.
    const int own = rowOf(std::min(ruleIndexBase, ruleIndexCount()));
    const int head = own != 0 ? own : rowOf(1);
    if (head == 0)
        return 0;
    const ScopedValue running(interaction.runRuleElement, head);
    runAutomaton(head, input);
    return head;
}

std::string consumedInput()
{
    return interpreter().ruleRun().input.firstText();
}

RuleRun& programRuleRun()
{
    return interpreter().ruleRun();
}

} // namespace tavrik
