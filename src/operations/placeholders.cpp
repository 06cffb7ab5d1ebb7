/*
 * Rewrites a program by replacing its "$" placeholders with text made from the registers, or from
 * the context where a register is empty. Each pass reads the output of the pass before it and
 * builds a new one, until a pass meets no placeholder. Along the way the expander records which
 * selections were supplied or missing, the notes for the user and the result variable. Quote
 * tracking decides where "$" and "#" have their special meaning.
 */
#include "operations/placeholders.h"

#include "elements/char_class.h"
#include "elements/messages.h"
#include "operations/quote_tracker.h"
#include "operations/register_forms.h"
#include "platform/text.h"

namespace tavrik {

namespace {

// Registers can name placeholders, even their own, so the number of passes needs a limit.
constexpr int mostPasses = 32;
/// What the placeholders may add to a program; the program itself may be as long as it likes.
constexpr std::size_t longestGrowth = std::size_t{1} << 18;
constexpr std::size_t kibibyte = 1024;

constexpr std::pair<char, Modifier> modifierLetters[] = {
    {'M', Modifier::Multiple},  {'I', Modifier::NumericOnly}, {'Q', Modifier::Quote},      {'C', Modifier::Count},
    {'A', Modifier::Attribute}, {'N', Modifier::Name},        {'G', Modifier::Group},      {'D', Modifier::FrameOnly},
    {'O', Modifier::Optional},  {'L', Modifier::List},        {'S', Modifier::Semicolons},
};

// Takes all the letters that follow a designator, in either case. An unknown letter is reported
// and dropped, and the others still count.
Flags<Modifier> takeModifiers(std::string_view& text)
{
    Flags<Modifier> modifiers;
    const std::string letters = toUpper(leadingRun(text, CharClass::Letter));
    text.remove_prefix(letters.size());
    for (char letter : letters) {
        const auto* known = std::ranges::find(modifierLetters, letter, &std::pair<char, Modifier>::first);
        if (known != std::end(modifierLetters))
            modifiers.set(known->second);
        else
            printOut("!Unknown placeholder modifier!\n");
    }
    return modifiers;
}

class Expander {
public:
    Expander(const Registers& registers, const ProgramContext& context) : registers_(registers), context_(context)
    {
        // Relies on the registers X to T being consecutive, as needOf does when it shifts the bit
        // of X.
        for (int selection = reg::x; selection <= reg::t; ++selection)
            result_.provided.set(needOf(selection), !registers.at(selection).empty());
    }

    std::optional<Expansion> expand(std::string_view program)
    {
        result_.python = program;
        longest_ = program.size() + longestGrowth;
        for (int pass = 0; pass < mostPasses; ++pass) {
            // The exchange leaves an empty string for the pass to append to, while the old text
            // lives on as a temporary that rest_ points into. Even a program without placeholders
            // goes through one pass, which strips its comments.
            if (!substituteAll(std::exchange(result_.python, {})))
                return std::move(result_);
            // Past the first pass, the growth comes from registers that name placeholders.
            if (result_.python.size() > longest_ && pass == 0) {
                printOutf("!The placeholders of this program make it more than %d KiB longer.\n",
                          longestGrowth / kibibyte);
                return std::nullopt;
            }
            if (result_.python.size() > longest_)
                break;
        }
        printOut("!The placeholders of this program refer to each other without end.\n");
        return std::nullopt;
    }

private:
    /// One pass. True when it met a placeholder.
    bool substituteAll(const std::string& program)
    {
        bool substituted = false;
        QuoteTracker quotes;
        // Stopping as soon as the limit is passed keeps one pass from building a huge text;
        // expand() then rejects the result.
        for (rest_ = program; !rest_.empty() && result_.python.size() <= longest_;) {
            // The line break stays, so the statement after the comment keeps its own line.
            if (rest_.front() == '#' && !quotes.inString())
                rest_.remove_prefix(std::min(rest_.size(), rest_.find_first_of("\r\n")));
            else if (rest_.front() == '$' && !quotes.inDoubleQuotes())
                substituted = takeDollar(quotes.inString()) || substituted;
            else
                result_.python += quotes.take(rest_);
        }
        return substituted;
    }

    bool takeDollar(bool insideString)
    {
        rest_.remove_prefix(1);
        // "$/" and its key stay in the program, less the blanks after them. They do not count as a
        // substitution, or the passes would never end.
        if (rest_.starts_with('/')) {
            const std::string_view key = leadingRun(rest_.substr(1), CharClass::Name);
            result_.python.append("$/").append(key);
            rest_ = trimLeft(rest_.substr(1 + key.size()), " \t");
            return false;
        }
        // A dollar that no letter or digit follows is dropped by itself.
        if (rest_.empty() || !(hasClass(rest_[0], CharClass::Letter) || hasClass(rest_[0], CharClass::Digit)))
            return false;
        const int number = takeDesignator(rest_);
        if (number == reg::none) {
            rest_ = trimLeft(rest_, " \t");
            return true;
        }
        Flags<Modifier> modifiers = takeModifiers(rest_);
        modifiers.set(Modifier::InsideString, insideString);
        substitute(number, modifiers);
        return true;
    }

    void substitute(int number, Flags<Modifier> modifiers)
    {
        // The items below are views into this text, so it has to be a local that outlives them.
        const std::string text = registers_.at(number).empty() ? standIn(number, modifiers) : registers_.at(number);
        if (text.empty())
            return dropSeparator();
        const auto items =
            splitItems(text, number < reg::firstColumns ? ItemSeparators::Commas : ItemSeparators::CommasAndBlanks);
        if (items.empty())
            return;
        if (number < reg::firstColumns || (number == reg::keywords && modifiers.has(Modifier::Quote)))
            result_.python += listForm(items, modifiers);
        else if (number == reg::path)
            result_.python += pathForm(text, modifiers, context_.sheetFrame);
        else if (number == reg::keywords)
            result_.python += keywordForm(items);
        else if (number == reg::result)
            writeResultTarget(items);
        else
            writeColumns(number, items, modifiers);
    }

    /// What an empty register counts as.
    std::string standIn(int number, Flags<Modifier> modifiers)
    {
        if (number == reg::result) {
            // The name is made once and kept, so each empty result placeholder of the program gets
            // the same variable.
            if (result_.resultName.empty())
                result_.resultName = context_.newResultName();
            return result_.resultName;
        }
        if (number < reg::x || number > reg::z)
            return {};
        const std::string text = selectionStandIn(number, modifiers);
        // An optional placeholder counts as provided even when its text stays empty.
        if (text.empty() && !modifiers.has(Modifier::Optional)) {
            result_.missing.set(needOf(number));
            note(fmt::format("Single {} selection required.", selectionLetter(number)));
        } else {
            result_.provided.set(needOf(number));
        }
        return text;
    }

    std::string selectionStandIn(int number, Flags<Modifier> modifiers)
    {
        if (number == reg::x && !context_.xOverride.empty())
            return context_.xOverride;
        if (!modifiers.has({Modifier::Multiple, Modifier::FrameOnly}))
            return {};
        // Builds the text that a filled register would hold: the frame after "@", then one item
        // for each column if several are allowed.
        std::string text = "@" + context_.sheetFrame;
        if (modifiers.has(Modifier::Multiple)) {
            for (const std::string& column : context_.sheetColumns)
                text += "," + columnItem(column);
            note(fmt::format("Assuming spreadsheet for {} selection.", selectionLetter(number)));
        }
        return text;
    }

    void note(const std::string& text)
    {
        // The same placeholder can occur many times, and its note should appear once.
        if (std::ranges::find(result_.notes, text) == result_.notes.end())
            result_.notes.push_back(text);
    }

    /// An argument that comes to nothing takes a comma with it: the one before it, or else the one after it.
    void dropSeparator()
    {
        // With an empty X, "f(a, $x)" becomes "f(a)" through the first branch, and "f($x, b)"
        // becomes "f(b)" through the second.
        const std::string_view before = trimRight(result_.python, " ");
        if (before.ends_with(','))
            result_.python.resize(before.size() - 1);
        else if ((before.ends_with('(') || before.ends_with('[')) && rest_.starts_with(','))
            rest_ = trimLeft(rest_.substr(1), " ");
    }

    void writeResultTarget(const std::vector<std::string_view>& items)
    {
        rest_ = trimLeft(rest_, " \t");
        const std::string target = resultForm(items);
        const bool hasEquals = rest_.starts_with('=');
        // Without a target the equals sign must go too, since Python accepts no assignment with an
        // empty left side.
        if (target.empty() && hasEquals)
            rest_.remove_prefix(1);
        // A tuple gets an equals sign if the program has none. A single name does not, so it can
        // also be read as a value.
        result_.python += target.starts_with('(') && !hasEquals ? target + "=" : target;
    }

    void writeColumns(int number, const std::vector<std::string_view>& items, Flags<Modifier> modifiers)
    {
        const ColumnForm form = columnForm(items, modifiers, context_);
        result_.python += form.python;
        if (number == reg::x)
            result_.xFrame = form.frame;
    }

    const Registers& registers_;
    const ProgramContext& context_;
    // Moved out at the end of expand(), so an expander serves for one program.
    Expansion result_;
    // What the current pass has still to read; valid only during that pass.
    std::string_view rest_;
    std::size_t longest_ = 0;
};

} // namespace

std::optional<Expansion> expandPlaceholders(std::string_view program, const Registers& registers,
                                            const ProgramContext& context)
{
    return Expander(registers, context).expand(program);
}

} // namespace tavrik
