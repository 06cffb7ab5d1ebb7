#include "automata/ebnf_scanner.h"

#include "automata/ebnf_text.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "platform/text.h"

#include <set>
#include <utility>

namespace tavrik {
namespace {

using enum EbnfKind;
using enum EbnfFollowUp;

constexpr auto npos = std::string_view::npos;
constexpr std::string_view lineEnds = "\r\n";
constexpr std::string_view fillers = " \t\r\n,";

class Scanner {
public:
    explicit Scanner(std::string_view grammar)
        : text_(plainGrammarText(grammar)), commaMode_(concatenatesWithCommas(text_))
    {
    }

    std::vector<EbnfToken> scan()
    {
        if (commaMode_)
            printOut(";EBNF conversion to Syntax Diagram: It was determined that the comma is being used for "
                     "concatination.\n");
        while (position_ < text_.size())
            if (!scanTerm() && !scanComment() && !scanBracket())
                scanPunctuation();
        add({EndOfProduction});
        return std::move(tokens_);
    }

private:
    char at(std::size_t position) const { return position < text_.size() ? text_[position] : '\0'; }
    std::string_view rest() const { return std::string_view(text_).substr(position_); }

    bool take(std::string_view wanted)
    {
        const bool found = rest().starts_with(wanted);
        position_ += found ? wanted.size() : 0;
        return found;
    }

    bool takeOneOf(std::string_view characters)
    {
        const bool found = position_ < text_.size() && characters.find(text_[position_]) != npos;
        position_ += found ? 1 : 0;
        return found;
    }

    std::string takeUpTo(std::size_t end)
    {
        const std::size_t start = std::exchange(position_, std::min(end, text_.size()));
        return text_.substr(start, position_ - start);
    }

    std::string takeRun(CharClass wanted) { return takeUpTo(position_ + leadingRun(rest(), wanted).size()); }
    std::string takeLine() { return takeUpTo(text_.find_first_of(lineEnds, position_)); }

    /// The text before `closer`, which is taken too.
    std::string takeThrough(std::string_view closer)
    {
        std::string inner = takeUpTo(text_.find(closer, position_));
        take(closer);
        return inner;
    }

    void add(EbnfToken token)
    {
        token.startsBranch = std::exchange(branchMark_, false) || token.startsBranch;
        tokens_.push_back(std::move(token));
    }

    /// A loop has an empty branch before it, so that its way back is no alternative of what surrounds it.
    void openLoop(EbnfFollowUp times)
    {
        add({EmptyBranch});
        add({Open, {}, times});
    }

    // Terms

    bool scanTerm()
    {
        const char c = text_[position_];
        if (c == '"' || c == '\'')
            scanLiteral();
        else if (startsEbnfName(text_, position_) || (c == '.' && isEbnfLetter(text_, position_ + 1)))
            scanName();
        else if (take("1*"))
            scanRepeatedTerm();
        else if (hasClass(c, CharClass::Digit) || c == '%')
            return scanCharacterCode();
        else if (takeOneOf("+`"))
            scanPrefixedWord();
        else
            return false;
        return true;
    }

    void scanLiteral()
    {
        const std::size_t end = ebnfLiteralEnd(text_, position_++);
        add({Literal, takeUpTo(end)});
        takeOneOf("\"'");
    }

    bool scanCharacterCode()
    {
        std::string code;
        if (take("%x") || take("%X") || take("%h") || take("%H") || take("0x"))
            code = "0x" + takeRun(CharClass::HexDigit);
        else if (take("0X"))
            code = "0X" + takeRun(CharClass::HexDigit);
        else if (take("%d") || take("%D") || text_[position_] != '%')
            code = takeRun(CharClass::Digit);
        else
            return false;
        add({.kind = Literal, .text = std::move(code), .isCharacterCode = true});
        return true;
    }

    /// What follows "1*".
    void scanRepeatedTerm()
    {
        takeRun(CharClass::Blank);
        if (position_ == text_.size() || rest().starts_with('(') || rest().starts_with("1*"))
            return;
        openLoop(OneOrMore);
        scanTerm();
        add({Close});
    }

    void scanPrefixedWord()
    {
        add({.kind = PrefixedWord,
             .text = takeUpTo(text_.find_first_of(" \t\r\n&;+", position_)),
             .startsBranch = true});
        takeOneOf(" &;");
    }

    void scanName()
    {
        std::string name;
        if (text_[position_] != '<')
            name += takeUpTo(position_ + std::max<std::size_t>(ebnfNameCharacter(text_, position_), 1));
        for (std::size_t length = 0;
             ((length = ebnfNameCharacter(text_, position_)) != 0 && !rest().starts_with("->")) ||
             (commaMode_ && at(position_) == ' ');)
            name += takeUpTo(position_ + std::max<std::size_t>(length, 1));
        const bool inAngles = take("<");
        if (inAngles)
            name += (name.empty() ? "" : "<") + takeAngleName();
        name.resize(trimRight(name).size());

        const char postfix = at(position_);
        if (inAngles || !takeOneOf("*+?"))
            return add({Name, std::move(name)});
        if (postfix == '?')
            add({Open, {}, Optional});
        else
            openLoop(postfix == '*' ? ZeroOrMore : OneOrMore);
        add({Name, std::move(name)});
        add({Close});
    }

    std::string takeAngleName()
    {
        std::string name;
        while (position_ < text_.size() && !take(">")) {
            take("\\");
            name += takeUpTo(position_ + 1);
        }
        return name;
    }

    bool scanComment()
    {
        if (take("(*"))
            add({Comment, takeThrough("*)")});
        else if (take("/*"))
            add({Comment, takeThrough("*/")});
        else if (take("%%") || take("//"))
            add({Comment, takeLine()});
        else if (take("?"))
            add({Comment, "?" + takeThrough("?") + "?"});
        else
            return false;
        return true;
    }

    // Brackets

    bool scanBracket()
    {
        if (take("(")) {
            openGroup();
        } else if (take("{")) {
            openBraces();
        } else if (take("[")) {
            add({Open, {}, Optional});
        } else if (take(")")) {
            add({Close});
        } else if (take("]")) {
            add({Close});
            take("?");
        } else if (take("}")) {
            closeBraces();
        } else {
            return false;
        }
        return true;
    }

    /// A postfix operator turns the parentheses into braces or square brackets.
    void openGroup()
    {
        const std::size_t closing = matchingEbnfBracket(text_, position_ - 1, ')');
        const char postfix = closing == npos ? '\0' : at(closing + 1);
        if (postfix == '*' || postfix == '+') {
            text_[closing] = '}';
            openLoop(postfix == '*' ? ZeroOrMore : OneOrMore);
        } else if (postfix == '?') {
            text_[closing] = ']';
            add({Open, {}, Optional});
        } else {
            add({Open});
        }
    }

    void openBraces()
    {
        const std::size_t closing = matchingEbnfBracket(text_, position_ - 1, '}');
        if (closing == npos)
            return;
        const bool atLeastOnce = at(closing + 1) == '+' || at(closing + 1) == '-';
        const std::size_t next = text_.find_first_not_of(fillers, closing + (atLeastOnce ? 2 : 1));
        const bool opensOption = !tokens_.empty() && tokens_.back().followUp == Optional;
        if (at(next) == ']' && atLeastOnce) {
            spacedBraces_.insert(closing);
        } else if (at(next) == ']' && opensOption) {
            // "[ { a } ]" is the repetition alone.
            text_[next] = ' ';
            add({Close});
        }
        openLoop(atLeastOnce ? OneOrMore : ZeroOrMore);
    }

    void closeBraces()
    {
        add({Close, {}, LoopExit});
        if (spacedBraces_.contains(position_ - 1))
            add({Comment});
        takeOneOf("+-*");
    }

    // Assignments, separators and terminators

    void scanPunctuation()
    {
        if (take("::=") || take(":==") || take(":=") || take("=") || take("->"))
            return add({Open});
        const char c = text_[position_++];
        if (c == ':' && hasClass(at(position_), CharClass::Blank))
            add({Open});
        else if (c == '|' || c == '/' || c == '&')
            branchMark_ = true;
        else if (c == '.' || c == '\f' || (c == '\n' && productionFollows(text_, position_)))
            add({EndOfProduction});
        else if (c == ';')
            scanSemicolon();
    }

    /// What follows on the line is a comment, unless it is a single character.
    void scanSemicolon()
    {
        add({EndOfProduction});
        if (std::string remark = takeLine(); remark.size() > 1)
            add({Comment, std::move(remark)});
    }

    std::string text_;
    bool commaMode_; ///< terms are separated by commas, so names may hold blanks
    std::size_t position_ = 0;
    bool branchMark_ = false;
    /// The closing braces of "{ a }+ ]": an empty comment keeps the two ways out apart.
    std::set<std::size_t> spacedBraces_;
    std::vector<EbnfToken> tokens_;
};

} // namespace

std::vector<EbnfToken> scanEbnf(std::string_view grammar)
{
    return Scanner(grammar).scan();
}

} // namespace tavrik
