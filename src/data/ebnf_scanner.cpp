#include "data/ebnf_scanner.h"

#include "data/ebnf_text.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "platform/text.h"
#include "shell/shell.h"

#include <algorithm>
#include <optional>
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
    static constexpr std::size_t shownReports = 10;

    Scanner(std::string_view grammar, std::string_view source) : text_(plainGrammarText(grammar)), source_(source)
    {
        // The element store keeps no NUL in a text.
        if (const auto nuls = std::erase(text_, '\0'); nuls > 0)
            printOutf("!%s holds %s, which %s left out.\n", capitalised(where()),
                      nuls == 1 ? "a NUL character" : fmt::format("{} NUL characters", nuls), nuls == 1 ? "is" : "are");
        spellBrackets(text_);
        if (const auto numbers = blankProductionNumbers(text_); numbers.count > 0)
            printOutf("!%s numbers its productions as W3C's specifications do (%s to %s, %d in all): the numbers "
                      "are left out.\n",
                      capitalised(where()), numbers.first, numbers.last, numbers.count);
        commaMode_ = concatenatesWithCommas(text_);
        partners_ = pairEbnfBrackets(text_);
        spans_ = EbnfSpans(text_);
    }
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
        while (position_ < text_.size()) {
            showProgress();
            if (!scanTerm() && !scanComment() && !scanBracket())
                scanPunctuation();
            if (!handOn(take))
                return;
            if (repetition_ && position_ >= repetition_->end && !repeatFactor(take))
                return;
        }
        add({EndOfProduction});
        handOn(take);
    }

private:
    /// A large file says how far it is read, and the window repaints meanwhile.
    void showProgress()
    {
        constexpr std::size_t bytesBetweenNotices = std::size_t{1} << 20;
        if (source_.empty() || text_.size() < bytesBetweenNotices || position_ < nextNotice_)
            return;
        shell().showNotice(fmt::format("Loading '{}'  {} bytes", source_, position_));
        nextNotice_ = position_ + bytesBetweenNotices;
    }

    struct ProductionNumbers {
        int count = 0;
        std::string first;
        std::string last;
    };

    /// W3C's specifications number each production at the start of its line ("[1] document ::= ..."), which is no
    /// part of the grammar. The numbers become blanks, so that every position and line stays where it was.
    static ProductionNumbers blankProductionNumbers(std::string& text)
    {
        ProductionNumbers numbers;
        for (std::size_t line = 0; line < text.size();) {
            const std::size_t lineEnd = std::min(text.find('\n', line), text.size());
            const std::size_t open = text.find_first_not_of(" \t", line);
            const std::size_t close = open < lineEnd ? text.find_first_not_of("0123456789", open + 1) : npos;
            if (close < lineEnd && text[open] == '[' && close > open + 1 && text[close] == ']' &&
                (at(text, close + 1) == ' ' || at(text, close + 1) == '\t') &&
                assignmentFollows(std::string_view(text).substr(close + 1, lineEnd - close - 1))) {
                numbers.last = text.substr(open, close + 1 - open);
                if (numbers.count++ == 0)
                    numbers.first = numbers.last;
                std::fill(text.begin() + static_cast<std::ptrdiff_t>(open),
                          text.begin() + static_cast<std::ptrdiff_t>(close + 1), ' ');
            }
            line = lineEnd + 1;
        }
        return numbers;
    }

    static char at(std::string_view text, std::size_t position)
    {
        return position < text.size() ? text[position] : '\0';
    }

    /// Whether the rest of a line holds a name and an assignment.
    static bool assignmentFollows(std::string_view line)
    {
        const std::size_t assignment = line.find("::=");
        return assignment != std::string_view::npos && !trim(line.substr(0, assignment)).empty();
    }

    /// "(/ a /)" is "[ a ]" and "(: a :)" is "{ a }", in the same number of characters.
    static void spellBrackets(std::string& text)
    {
        std::vector<std::pair<char, std::size_t>> open;
        EbnfSpans spans(text);
        for (std::size_t position = 0; position + 1 < text.size(); position = spans.skip(position) + 1) {
            const char c = text[position];
            const char next = text[position + 1];
            if (c == '(' && (next == ':' || (next == '/' && position + 2 < text.size() && text[position + 2] != '*'))) {
                open.emplace_back(next, position++);
            } else if ((c == '/' || c == ':') && next == ')' && !open.empty() && open.back().first == c) {
                const auto [kind, opening] = open.back();
                open.pop_back();
                text.replace(opening, 2, kind == '/' ? "[ " : "{ ");
                text.replace(position++, 2, kind == '/' ? " ]" : " }");
            }
        }
    }

    /// The tokens of the last step go to `take`; false when it wants no more.
    bool handOn(const EbnfTokenSink& take)
    {
        const bool more = std::ranges::all_of(tokens_, [&take](EbnfToken& token) { return take(std::move(token)); });
        tokens_.clear();
        return more;
    }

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
        if (token.kind == Close && openDepth_ == 0)
            return report(position_ - 1, fmt::format("\"{}\" closes no bracket and is left out", at(position_ - 1)));
        if (token.kind == Close || token.kind == EndOfProduction)
            closeEmptyBranch(false);
        noteBranches(token.kind);
        if (token.kind == Close && --openDepth_ < openBrackets_.size())
            openBrackets_.pop_back();
        else if (token.kind == Open && openDepth_++ < shownReports)
            openBrackets_.push_back(position_ - 1);
        else if (token.kind == EndOfProduction)
            endProduction();
        const bool isTerm = token.kind == Literal || token.kind == Name || token.kind == PrefixedWord ||
                            token.kind == Special || token.kind == CharacterClass;
        if (isTerm) {
            token.isNegated = std::exchange(negation_, false);
            if (!firstTerm_)
                firstTerm_ = {position_ - 1, token.text};
        }
        token.startsBranch = std::exchange(branchMark_, false) || token.startsBranch;
        afterTerm_ = isTerm || token.kind == Close;
        if (repetition_ && repeated_.size() <= mostRepeatedTokens)
            repeated_.push_back(token);
        tokens_.push_back(std::move(token));
    }

    /// "a | | b" and "( | b )" have an empty alternative, which a way round the others stands for.
    void closeEmptyBranch(bool alternativeFollows)
    {
        if (branches_.size() > 1 && branches_.back().isEmpty &&
            (alternativeFollows || branches_.back().hasAlternatives))
            add({EmptyBranch});
        if (alternativeFollows && branches_.size() > 1)
            branches_.back() = {.isEmpty = true, .hasAlternatives = true};
    }

    void noteBranches(EbnfKind kind)
    {
        if (kind == Open)
            branches_.push_back({});
        else if (kind == Close && branches_.size() > 1)
            branches_.pop_back();
        else if (kind == EndOfProduction)
            branches_.resize(1);
        if (kind != Open)
            branches_.back().isEmpty = false;
    }

    /// An assignment opens the production as a bracket would, but no closing bracket belongs to it.
    void addAssignment()
    {
        noteBranches(Open);
        assigned_ = true;
        afterTerm_ = false;
        tokens_.push_back({Open});
        tokens_.back().startsBranch = std::exchange(branchMark_, false);
    }

    /// Words that no assignment follows make no production: they are left out, and said so.
    void endProduction()
    {
        if (firstTerm_ && !assigned_)
            report(firstTerm_->first,
                   fmt::format("\"{}\" has no assignment and is left out", ebnfSample(firstTerm_->second)));
        firstTerm_.reset();
        assigned_ = false;
        reportOpenBrackets();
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
        if (++reports_ <= static_cast<int>(shownReports))
            printOutf("!Line %d of %s: %s.\n", lineAt(position), where(), what);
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
        if (ebnfQuoteLength(text_, position_) > 0)
            scanLiteral();
        else if (const std::size_t classEnd = characterClassEnd(position_); classEnd != npos)
            scanCharacterClass(classEnd);
        else if (isEbnfJumpMark(text_, position_))
            return false;
        else if (startsEbnfName(text_, position_) || (c == '.' && isEbnfLetter(text_, position_ + 1)))
            scanName();
        else if (scanRepetitionFactor())
            return true;
        else if (take("1*"))
            scanRepeatedTerm();
        else if (hasClass(c, CharClass::Digit) || c == '%' || startsHexCode(position_))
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
        if (take("%x") || take("%X") || take("%h") || take("%H") || take("0x") || take("#x") || take("#X"))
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

    /// W3C's "#x20", a character by its code.
    bool startsHexCode(std::size_t position) const
    {
        return at(position) == '#' && (at(position + 1) == 'x' || at(position + 1) == 'X') &&
               hasClass(at(position + 2), CharClass::HexDigit);
    }

    /// A character class, and "RE" before one, which is how a diagram's regular expression is written.
    std::size_t characterClassEnd(std::size_t position) const
    {
        return ebnfCharacterClassEnd(text_, std::string_view(text_).substr(position).starts_with("RE[") ? position + 2
                                                                                                        : position);
    }

    void scanCharacterClass(std::size_t end)
    {
        if (at(position_) == 'R')
            position_ += 2;
        std::string characters = takeUpTo(end);
        if (!takeOneOf("*+?"))
            return add({CharacterClass, std::move(characters)});
        const char postfix = at(position_ - 1);
        if (postfix == '?')
            add({Open, {}, Optional});
        else
            openLoop(postfix == '*' ? ZeroOrMore : OneOrMore);
        add({CharacterClass, std::move(characters)});
        add({Close});
    }

    /// "3 * a" is "a a a". The tokens of the factor are kept as it is read, and handed on again when it ends. A factor
    /// that commas separate, or blanks set apart from its "*", counts its times; "1*a" without either is "a" once or
    /// more often.
    bool scanRepetitionFactor()
    {
        const std::size_t digitsEnd = std::min(text_.find_first_not_of("0123456789", position_), text_.size());
        const std::size_t star = std::min(text_.find_first_not_of(" \t", digitsEnd), text_.size());
        if (at(star) != '*' || at(star + 1) == ')' || (!commaMode_ && star == digitsEnd) || repetition_)
            return false;
        const std::string count = text_.substr(position_, digitsEnd - position_);
        const std::size_t mark = position_;
        position_ = star + 1;
        const std::size_t end = factorEnd(position_);
        constexpr std::size_t mostTimes = 4096;
        std::size_t times = 0;
        for (const char digit : count)
            times = std::min(times * 10 + static_cast<std::size_t>(digit - '0'), mostTimes + 1);
        if (times == 0) {
            position_ = end; // none of it
        } else if (times > mostTimes) {
            report(mark, fmt::format("the repetition factor {} is more than a diagram can show; the term is read once",
                                     ebnfSample(count)));
        } else if (times > 1) {
            repetition_ = {mark, end, times - 1};
        }
        return true;
    }

    /// Hands on the further times of a repeated factor, once it is read.
    bool repeatFactor(const EbnfTokenSink& take)
    {
        const Repetition repetition = *std::exchange(repetition_, std::nullopt);
        std::vector<EbnfToken> factor = std::exchange(repeated_, {});
        if (factor.size() > mostRepeatedTokens) {
            report(repetition.mark, "the repeated factor is more than a diagram can show; it is read once");
            return true;
        }
        if (!factor.empty())
            factor.front().startsBranch = false;
        for (std::size_t time = 0; time < repetition.further; ++time) {
            tokens_ = factor;
            if (!handOn(take))
                return false;
        }
        return true;
    }

    /// What follows "1*".
    void scanRepeatedTerm()
    {
        takeRun(CharClass::Blank);
        if (!startsTerm(position_) || rest().starts_with("1*") || isEbnfJumpMark(text_, position_))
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
        const std::size_t headEnd = headNameEnd(position_);
        if (text_[position_] != '<')
            name += takeUpTo(position_ + std::max<std::size_t>(ebnfNameCharacter(text_, position_), 1));
        const auto nameLength = [&] {
            const std::size_t length = nameCharacterAt(position_);
            return length != 0 || position_ >= headEnd ? length : 1; // a blank between the words of the head
        };
        for (std::size_t length = 0; (length = nameLength()) != 0;)
            name += takeUpTo(position_ + length);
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

    /// Where the name that opens a production ends when blanks part its words, as in "syntax rule = ...", or 0. No
    /// notation puts a sequence before an assignment, so the words are one name also where blanks concatenate.
    std::size_t headNameEnd(std::size_t position) const
    {
        if (commaMode_ || assigned_ || firstTerm_)
            return 0;
        std::size_t end = position;
        std::size_t wordEnd = position;
        while (end < text_.size()) {
            if (text_[end] == ' ') {
                ++end;
                continue;
            }
            const std::size_t length = ebnfNameCharacter(text_, end);
            if (length == 0)
                break;
            end += length;
            wordEnd = end;
        }
        // The assignment may open the next line.
        const std::string_view after =
            std::string_view(text_).substr(std::min(text_.find_first_not_of(" \t\r\n", end), text_.size()));
        const bool assigns = after.starts_with('=') || after.starts_with(":=") || after.starts_with("::=");
        return assigns ? wordEnd : 0;
    }

    /// The bytes of the character of a name at the position, a blank in comma mode too; 0 where the name ends. An
    /// exception that follows the name ends it: in "letter - vowel" the name is "letter".
    std::size_t nameCharacterAt(std::size_t position)
    {
        if (const std::size_t length = ebnfNameCharacter(text_, position);
            length != 0 && !std::string_view(text_).substr(position).starts_with("->"))
            return length;
        if (!commaMode_ || at(position) != ' ')
            return 0;
        // The end of a run of blanks is found once for all of them.
        if (position < blanks_.first || position >= blanks_.second)
            blanks_ = {position, std::min(text_.find_first_not_of(' ', position), text_.size())};
        const std::size_t next = blanks_.second;
        return at(next) == '-' && at(next + 1) != '>' ? 0 : 1;
    }

    /// The name after "<", and in `escapedEnd` where the last character that a backslash escapes ends in it.
    std::string takeAngleName(std::size_t& escapedEnd)
    {
        const std::size_t opening = position_;
        const EbnfSpan span = ebnfAngleNameAt(text_, opening);
        std::string name;
        for (position_ = span.textStart; position_ < span.textEnd; ++position_) {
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
            add({Special, takeThrough("?")});
        else
            return false;
        return true;
    }

    // Brackets

    bool scanBracket()
    {
        if (const std::size_t end = emptyBracketEnd(position_); end != position_) {
            position_ = end; // "[ ]" and "{ }" hold nothing, and mean nothing
            return true;
        }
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

    /// After an empty bracket at the position, with its postfix operator; the position itself for any other.
    std::size_t emptyBracketEnd(std::size_t position) const
    {
        constexpr std::string_view openers = "([{";
        constexpr std::string_view closers = ")]}";
        constexpr std::string_view postfixes[] = {"*+?", "?", "+-*"};
        const std::size_t kind = openers.find(at(position));
        if (kind == npos || (kind == 0 && at(position + 1) == '*'))
            return position;
        const std::size_t closing = text_.find_first_not_of(fillers, position + 1);
        if (at(closing) != closers[kind])
            return position;
        return closing + (postfixes[kind].find(at(closing + 1)) != npos ? 2 : 1);
    }

    /// A postfix operator turns the parentheses into braces or square brackets.
    void openGroup()
    {
        const std::size_t closing = partnerOf(position_ - 1);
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
        const std::size_t closing = partnerOf(position_ - 1);
        if (closing == npos)
            return report(position_ - 1, "\"{\" has no \"}\" and is left out");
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

    std::size_t partnerOf(std::size_t opening) const { return partners_.of(opening); }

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
            return addAssignment();
        const char c = text_[position_++];
        if (c == ':' && hasClass(at(position_), CharClass::Blank))
            addAssignment();
        else if (c == '-' && afterTerm_ && !isEbnfJumpMark(text_, position_ - 2) &&
                 (commaMode_ || hasClass(at(position_), CharClass::Blank)))
            scanException();
        else if (c == '-' && startsTerm(position_))
            negation_ = true;
        else if (c == '|' || c == '/' || c == '!')
            alternativeMark();
        else if (c == '&')
            branchMark_ = true, afterTerm_ = false;
        else if (c == ',')
            afterTerm_ = false;
        else if (c == '.' || c == '\f' || (c == '\n' && productionFollows(text_, position_, spans_)))
            add({EndOfProduction});
        else if (c == ';')
            scanSemicolon();
    }

    void alternativeMark()
    {
        closeEmptyBranch(true);
        branchMark_ = true;
        afterTerm_ = false;
    }

    /// "a - b" is what "a" matches unless "b" matches it too, which no element of a diagram can say: the exception
    /// stays beside what it excepts, as a comment, and the red line says that the rule takes more than it did.
    void scanException()
    {
        const std::size_t mark = position_ - 1;
        std::string exception = "-" + takeUpTo(factorEnd(position_));
        report(mark,
               fmt::format("the exception \"{}\" of [{}] has no form in a diagram; it stays as a comment, and the "
                           "rule takes what it excepts too",
                           ebnfSample(exception), firstTerm_ ? ebnfSample(firstTerm_->second) : ""));
        add({Comment, std::move(exception)});
        afterTerm_ = true;
    }

    /// Where the factor after the position ends: a literal, a name, a character code, a special sequence or a bracket
    /// with all it holds, with its postfix operator.
    std::size_t factorEnd(std::size_t position)
    {
        position = std::min(text_.find_first_not_of(" \t\r\n", position), text_.size());
        const char c = at(position);
        std::size_t end = position;
        if (ebnfQuoteLength(text_, position) > 0) {
            end = ebnfLiteralAt(text_, position).end;
        } else if (c == '?') {
            end = spans_.comment(position, 1, "?").end;
        } else if (c == '<' && !isEbnfJumpMark(text_, position)) {
            end = ebnfAngleNameAt(text_, position).end;
        } else if ((c == '(' && at(position + 1) != '*') || c == '[' || c == '{') {
            end = bracketEnd(position);
        } else if (startsEbnfName(text_, position) || (c == '.' && isEbnfLetter(text_, position + 1))) {
            end = position + std::max<std::size_t>(ebnfNameCharacter(text_, position), 1);
            while (const std::size_t length = nameCharacterAt(end))
                end += length;
            end = position + trimRight(std::string_view(text_).substr(position, end - position)).size();
        } else if (hasClass(c, CharClass::Digit)) {
            end = text_.find_first_not_of("0123456789", position);
        }
        end = std::min(end, text_.size());
        return end + (end > position && std::string_view("*+?-").find(at(end)) != npos && at(end + 1) != ')' ? 1 : 0);
    }

    /// After the bracket that closes the one at the position, or at the end of its line when none does.
    std::size_t bracketEnd(std::size_t position)
    {
        if (const std::size_t closing = partnerOf(position); closing != npos)
            return closing + 1;
        // A line of many brackets that nothing closes is searched once for its end.
        if (position < lineEnd_.first || position > lineEnd_.second)
            lineEnd_ = {position, std::min(text_.find_first_of(lineEnds, position), text_.size())};
        return lineEnd_.second;
    }

    /// Whether a literal, a name or a character code starts at the position.
    bool startsTerm(std::size_t position) const
    {
        return ebnfQuoteLength(text_, position) > 0 || startsEbnfName(text_, position) ||
               (at(position) == '.' && isEbnfLetter(text_, position + 1)) || hasClass(at(position), CharClass::Digit) ||
               at(position) == '%';
    }

    /// What follows on the line is read on when it holds a production or opens with a comment; other words there are
    /// a comment, unless they are a single character.
    void scanSemicolon()
    {
        add({EndOfProduction});
        if (readsOn(position_))
            return;
        if (std::string remark = takeLine(); remark.size() > 1)
            add({Comment, std::move(remark)});
    }

    /// Whether the rest of the line from the position opens with a comment or holds an assignment.
    bool readsOn(std::size_t position)
    {
        position = std::min(text_.find_first_not_of(" \t", position), text_.size());
        const std::string_view line = std::string_view(text_).substr(position);
        if (line.starts_with("(*") || line.starts_with("/*") || line.starts_with("//") || line.starts_with("%%"))
            return true;
        // A line of many productions is searched once.
        if (position < assignment_.searchedFrom || position > assignment_.at) {
            assignment_.searchedFrom = position;
            for (; position < text_.size() && lineEnds.find(text_[position]) == npos; ++position) {
                position = spans_.skip(position);
                const std::string_view rest = std::string_view(text_).substr(position);
                if (rest.starts_with('=') || rest.starts_with(":=") || rest.starts_with("::=") ||
                    rest.starts_with("->") || rest.starts_with(": "))
                    break;
            }
            assignment_.at = position;
        }
        return assignment_.at < text_.size() && lineEnds.find(text_[assignment_.at]) == npos;
    }

    std::string text_;
    bool commaMode_ = false; ///< terms are separated by commas, so names may hold blanks
    std::size_t position_ = 0;
    bool branchMark_ = false;
    bool negation_ = false;
    EbnfPartners partners_;
    EbnfSpans spans_{{}}; ///< the text keeps its length while the scan rewrites brackets in it
    /// Where the lowest brackets of the production that are open stand: no more of them than can be reported.
    std::vector<std::size_t> openBrackets_;
    std::size_t openDepth_ = 0; ///< how many brackets of the production are open
    std::string_view source_;
    std::size_t nextNotice_ = 0;
    int reports_ = 0;
    std::size_t counted_ = 0; ///< the line ends before this position are counted in line_
    long line_ = 1;
    /// The closing braces of "{ a }+ ]": an empty comment keeps the two ways out apart.
    std::set<std::size_t> spacedBraces_;
    std::vector<EbnfToken> tokens_;
    /// The branches of the brackets that are open, the outermost for what stands outside all.
    struct Branch {
        bool isEmpty = true;
        bool hasAlternatives = false;
    };
    std::vector<Branch> branches_{1};
    /// A repeated factor: where it ends and how many more times it counts.
    struct Repetition {
        std::size_t mark = 0;
        std::size_t end = 0;
        std::size_t further = 0;
    };
    std::optional<Repetition> repetition_;
    /// The tokens of the repeated factor, up to a document's worth.
    static constexpr std::size_t mostRepeatedTokens = 65536;
    std::vector<EbnfToken> repeated_;
    /// The first assignment at or after a position on its line, or the line's end.
    struct {
        std::size_t searchedFrom = npos;
        std::size_t at = 0;
    } assignment_;
    std::pair<std::size_t, std::size_t> blanks_{npos, 0};  ///< the last run of blanks that a name met
    std::pair<std::size_t, std::size_t> lineEnd_{npos, 0}; ///< a position, and where its line ends
    bool afterTerm_ = false; ///< what came last in the sequence is a term, so a "-" after it excepts from it
    bool assigned_ = false;  ///< the production has its assignment
    /// Where the first term of the production stands, and its text.
    std::optional<std::pair<std::size_t, std::string>> firstTerm_;
};

} // namespace

void scanEbnf(std::string_view grammar, const EbnfTokenSink& take, std::string_view source)
{
    Scanner(grammar, source).scan(take);
}

} // namespace tavrik
