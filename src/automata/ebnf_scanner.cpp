/*
 * Turns the text of a grammar into a stream of tokens for a caller's sink. The constructor cleans
 * the text and looks up bracket partners and spans; scan() then takes one construct per step and
 * hands its tokens on before the next, until the text ends or the sink refuses one. A "|" or "-"
 * gives no token but sets a mark that a later token carries. Postfix operators are found by
 * looking ahead from the opening bracket, because the sink must learn the kind of loop before its
 * content. Malformed places are reported and the scan goes on.
 */
#include "automata/ebnf_scanner.h"

#include "automata/ebnf_text.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "platform/text.h"

#include <algorithm>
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
    // Also the limit of openBrackets_, so that deep nesting can't make the list grow beyond what
    // is printed.
    static constexpr std::size_t shownReports = 10;

    Scanner(std::string_view grammar, std::string_view source) : text_(plainGrammarText(grammar)), source_(source)
    {
        // The element store keeps no NUL in a text.
        if (const auto nuls = std::erase(text_, '\0'); nuls > 0)
            printOutf("!%s holds %s, which %s left out.\n", capitalised(where()),
                      nuls == 1 ? "a NUL character" : fmt::format("{} NUL characters", nuls), nuls == 1 ? "is" : "are");
        // The text must have its final length here: the partners and spans are positions in it,
        // and erasing NULs later would shift them.
        commaMode_ = concatenatesWithCommas(text_);
        partners_ = pairEbnfBrackets(text_);
        spans_ = EbnfSpans(text_);
    }
    // The destructor may print the total, so a copy could print it a second time.
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;
    ~Scanner()
    {
        if (reports_ > static_cast<int>(shownReports))
            printOutf("!%s has %d such places in all.\n", capitalised(where()), reports_);
    }

    void scan(const EbnfTokenSink& take)
    {
        if (commaMode_)
            printOut(";EBNF conversion to Syntax Diagram: It was determined that the comma is being used for "
                     "concatination.\n");
        // A step that recognises nothing falls through to scanPunctuation(), which takes at least
        // one character, so the loop moves on. Terms and comments go first because their opening
        // characters would otherwise be read as brackets or separators.
        while (position_ < text_.size()) {
            if (!scanTerm() && !scanComment() && !scanBracket())
                scanPunctuation();
            if (!handOn(take))
                return;
        }
        // The last production needs no terminator; this token also reports the brackets still open
        // in it.
        add({EndOfProduction});
        handOn(take);
    }

private:
    /// The tokens of the last step go to `take`; false when it wants no more.
    bool handOn(const EbnfTokenSink& take)
    {
        // Stops at the first token refused; the rest of the step is dropped by clear().
        const bool more = std::ranges::all_of(tokens_, [&take](EbnfToken& token) { return take(std::move(token)); });
        tokens_.clear();
        return more;
    }

    // '\0' stands for "past the end" and can't be mistaken for text, since the constructor erased
    // the NULs. A position of npos gives it too.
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
        // `end` may be npos from a failed search; the text is then taken to its end.
        const std::size_t start = std::exchange(position_, std::min(end, text_.size()));
        return text_.substr(start, position_ - start);
    }

    std::string takeRun(CharClass wanted) { return takeUpTo(position_ + leadingRun(rest(), wanted).size()); }
    std::string takeLine() { return takeUpTo(text_.find_first_of(lineEnds, position_)); }

    /// The text of the comment whose opening mark ends at the position, up to `closer`, which is taken too.
    std::string takeThrough(std::string_view closer)
    {
        const std::size_t opener = closer == "?" ? 1 : 2;
        const EbnfSpan comment = spans_.comment(position_ - opener, opener, closer);
        std::string inner = takeUpTo(comment.textEnd);
        if (!comment.isClosed)
            report(comment.textStart - opener,
                   fmt::format("the comment {}{} is not closed; it ends with its line",
                               text_.substr(comment.textStart - opener, opener), ebnfSample(inner)));
        position_ = comment.end;
        return inner;
    }

    void add(EbnfToken token)
    {
        // The token is dropped, so the sink gets no Close without an Open. The bracket is the
        // character just taken, so callers add a Close before they take any operator after it.
        if (token.kind == Close && openDepth_ == 0)
            return report(position_ - 1, fmt::format("\"{}\" closes no bracket and is left out", at(position_ - 1)));
        // openBrackets_ holds only the lowest 10. With 12 open, two closings bring openDepth_ to
        // 10 and pop nothing; the third makes it 9 and pops the tenth.
        if (token.kind == Close && --openDepth_ < openBrackets_.size())
            openBrackets_.pop_back();
        else if (token.kind == Open && openDepth_++ < shownReports)
            openBrackets_.push_back(position_ - 1);
        else if (token.kind == EndOfProduction)
            reportOpenBrackets();
        // Other tokens leave the mark set: in "-a?" the Open passes it by and the Name carries it.
        if (token.kind == Literal || token.kind == Name || token.kind == PrefixedWord)
            token.isNegated = std::exchange(negation_, false);
        // The exchange stands first so that the mark is cleared even when the token starts a
        // branch by itself; otherwise the next token would start one too.
        token.startsBranch = std::exchange(branchMark_, false) || token.startsBranch;
        tokens_.push_back(std::move(token));
    }

    /// An assignment opens the production as a bracket would, but no closing bracket belongs to it.
    void addAssignment()
    {
        // Pushed without add(), which would raise openDepth_ and have the assignment reported as
        // an unclosed bracket.
        tokens_.push_back({Open});
        tokens_.back().startsBranch = std::exchange(branchMark_, false);
    }

    void reportOpenBrackets()
    {
        for (const std::size_t opening : openBrackets_)
            report(opening, fmt::format("\"{}\" is not closed; the production closes it", at(opening)));
        // those above the lowest ones would only be counted
        reports_ += static_cast<int>(openDepth_ - openBrackets_.size());
        openBrackets_.clear();
        openDepth_ = 0;
    }

    // Reports

    std::string where() const { return source_.empty() ? "the grammar" : fmt::format("the grammar file {}", source_); }
    static std::string capitalised(std::string text)
    {
        text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
        return text;
    }

    long lineAt(std::size_t position)
    {
        if (position < counted_) {
            counted_ = 0;
            line_ = 1;
        }
        const auto from = text_.begin() + static_cast<std::ptrdiff_t>(counted_);
        line_ += std::count(from, text_.begin() + static_cast<std::ptrdiff_t>(std::min(position, text_.size())), '\n');
        counted_ = std::min(position, text_.size());
        return line_;
    }

    void report(std::size_t position, std::string_view what)
    {
        // Later reports are counted but not printed, for the total in the destructor.
        if (++reports_ <= static_cast<int>(shownReports))
            printOutf("!Line %d of %s: %s.\n", lineAt(position), where(), what);
    }

    /// A loop has an empty branch before it, so that its way back is no alternative of what surrounds it.
    void openLoop(EbnfFollowUp times)
    {
        // Coming first, the empty branch also takes a pending branch mark, so "| a*" starts its
        // branch here and not at the Open.
        add({EmptyBranch});
        add({Open, {}, times});
    }

    // Terms

    bool scanTerm()
    {
        const char c = text_[position_];
        // The order matters. startsEbnfName() accepts any "<", so jump marks are ruled out before
        // it, and "1*" is tried before the digits, or its 1 would become a character code. A "."
        // is part of a name only before a letter; otherwise it is left to end the production.
        if (ebnfQuoteLength(text_, position_) > 0)
            scanLiteral();
        else if (isEbnfJumpMark(text_, position_))
            return false;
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
        const EbnfSpan literal = ebnfLiteralAt(text_, position_);
        std::string inner = text_.substr(literal.textStart, literal.textEnd - literal.textStart);
        if (!literal.isClosed)
            report(position_, fmt::format("the literal {} has no closing quote; it ends with its line",
                                          text_.substr(position_, literal.textStart - position_) + ebnfSample(inner)));
        position_ = literal.end;
        add({Literal, std::move(inner)});
    }

    bool scanCharacterCode()
    {
        std::string code;
        // "%x41" and "%h41" both give "0x41", while "%d65" and a bare "65" give "65". A "%" with
        // any other letter takes nothing and returns false, which leaves "%%" to scanComment().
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
        // With no term after it the "1*" is dropped. A second "1*" is left to the next step, so
        // "1* 1* a" makes one loop, not two.
        if (!startsTerm(position_) || rest().starts_with("1*") || isEbnfJumpMark(text_, position_))
            return;
        openLoop(OneOrMore);
        scanTerm();
        add({Close});
    }

    void scanPrefixedWord()
    {
        // The word ends before a blank, line end, "&", ";" or "+". One separator is then taken, so
        // in "+ab;+cd" the ";" doesn't end the production and both words start a branch.
        add({.kind = PrefixedWord,
             .text = takeUpTo(text_.find_first_of(" \t\r\n&;+", position_)),
             .startsBranch = true});
        takeOneOf(" &;");
    }

    void scanName()
    {
        std::string name;
        // At least one byte is taken, because a name may start with "." or "$", which
        // ebnfNameCharacter() doesn't count.
        if (text_[position_] != '<')
            name += takeUpTo(position_ + std::max<std::size_t>(ebnfNameCharacter(text_, position_), 1));
        // "-" is a name character, so the test for "->" keeps "a->b" from being read as the name
        // "a-". With commas between terms, blanks join words to one name, and the last ones are
        // trimmed below.
        for (std::size_t length = 0;
             ((length = ebnfNameCharacter(text_, position_)) != 0 && !rest().starts_with("->")) ||
             (commaMode_ && at(position_) == ' ');)
            name += takeUpTo(position_ + std::max<std::size_t>(length, 1));
        const bool inAngles = at(position_) == '<' && !isEbnfJumpMark(text_, position_);
        std::size_t kept = 0; // a blank that a backslash escapes stays
        if (inAngles) {
            name += name.empty() ? "" : "<";
            const std::size_t before = name.size();
            std::size_t escapedEnd = 0;
            name += takeAngleName(escapedEnd);
            kept = escapedEnd == 0 ? 0 : before + escapedEnd;
        }
        name.resize(std::max(trimRight(name).size(), kept));

        // Read before takeOneOf() moves past it. "a*" becomes an empty branch, an Open with
        // ZeroOrMore, the name and a Close.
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

    /// The name after "<", and in `escapedEnd` where the last character that a backslash escapes ends in it.
    std::string takeAngleName(std::size_t& escapedEnd)
    {
        const std::size_t opening = position_;
        const EbnfSpan span = ebnfAngleNameAt(text_, opening);
        std::string name;
        for (position_ = span.textStart; position_ < span.textEnd; ++position_) {
            // A backslash that ends the span escapes nothing and stays in the name.
            const bool escaped = text_[position_] == '\\' && position_ + 1 < span.textEnd;
            position_ += escaped ? 1 : 0;
            name += text_[position_];
            escapedEnd = escaped ? name.size() : escapedEnd;
        }
        if (!span.isClosed)
            report(opening, fmt::format("the name <{} has no closing \">\"; it ends with its line", ebnfSample(name)));
        position_ = span.end;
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
            // The brackets are optional already. Left in place, the "?" would open a comment in
            // the next step.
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
        const std::size_t closing = partnerOf(position_ - 1);
        // npos + 1 wraps to 0, so a missing partner is tested before the character after it is
        // read.
        const char postfix = closing == npos ? '\0' : at(closing + 1);
        if (postfix == '*' || postfix == '+') {
            // The rewritten bracket makes closeBraces() take the operator later: "(a)+" is scanned
            // as "{a}+". Only one character is replaced by another, so the stored positions stay
            // valid.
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
        const std::size_t closing = partnerOf(position_ - 1);
        // Unlike "(", which opens a group even without a partner, a lone brace is dropped.
        if (closing == npos)
            return report(position_ - 1, "\"{\" has no \"}\" and is left out");
        const bool atLeastOnce = at(closing + 1) == '+' || at(closing + 1) == '-';
        // Looks past the operator, blanks, line ends and commas for a "]" that directly closes
        // around this loop.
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

    std::size_t partnerOf(std::size_t opening) const { return partners_.of(opening); }

    void closeBraces()
    {
        add({Close, {}, LoopExit});
        if (spacedBraces_.contains(position_ - 1))
            add({Comment});
        // openBraces() has already used the operator. Left here, a "+" would start a prefixed word
        // and a "-" could negate the next term.
        takeOneOf("+-*");
    }

    // Assignments, separators and terminators

    void scanPunctuation()
    {
        // Longer signs come before their beginnings: with ":=" ahead of ":==", the "=" left over
        // would count as a second assignment.
        if (take("::=") || take(":==") || take(":=") || take("=") || take("->"))
            return addAssignment();
        const char c = text_[position_++];
        if (c == ':' && hasClass(at(position_), CharClass::Blank))
            addAssignment();
        else if (c == '-' && startsTerm(position_))
            negation_ = true;
        else if (c == '|' || c == '/' || c == '&')
            branchMark_ = true;
        else if (c == '.' || c == '\f' || (c == '\n' && productionFollows(text_, position_, spans_)))
            add({EndOfProduction});
        else if (c == ';')
            scanSemicolon();
    }

    /// Whether a literal, a name or a character code starts at the position.
    bool startsTerm(std::size_t position) const
    {
        return ebnfQuoteLength(text_, position) > 0 || startsEbnfName(text_, position) ||
               (at(position) == '.' && isEbnfLetter(text_, position + 1)) || hasClass(at(position), CharClass::Digit) ||
               at(position) == '%';
    }

    /// What follows on the line is a comment, unless it is a single character.
    void scanSemicolon()
    {
        // The production ends first, so the remark comes after it. In "a = b; x" the remark is "
        // x", two characters with its blank, and is kept.
        add({EndOfProduction});
        if (std::string remark = takeLine(); remark.size() > 1)
            add({Comment, std::move(remark)});
    }

    std::string text_;
    bool commaMode_ = false; ///< terms are separated by commas, so names may hold blanks
    std::size_t position_ = 0;
    // Set by "|", "/" or "&", cleared by the next token of any kind.
    bool branchMark_ = false;
    bool negation_ = false;
    EbnfPartners partners_;
    EbnfSpans spans_{{}}; ///< the text keeps its length while the scan rewrites brackets in it
    /// Where the lowest brackets of the production that are open stand: no more of them than can be reported.
    std::vector<std::size_t> openBrackets_;
    std::size_t openDepth_ = 0; ///< how many brackets of the production are open
    std::string_view source_;
    int reports_ = 0;
    std::size_t counted_ = 0; ///< the line ends before this position are counted in line_
    long line_ = 1;
    /// The closing braces of "{ a }+ ]": an empty comment keeps the two ways out apart.
    std::set<std::size_t> spacedBraces_;
    std::vector<EbnfToken> tokens_;
};

} // namespace

void scanEbnf(std::string_view grammar, const EbnfTokenSink& take, std::string_view source)
{
    // The grammar is copied, but `source` is only viewed and must last until the scanner is
    // destroyed at the end of this statement, when the total may be printed.
    Scanner(grammar, source).scan(take);
}

} // namespace tavrik
