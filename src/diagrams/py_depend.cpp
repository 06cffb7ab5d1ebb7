#include "diagrams/py_depend.h"

#include "diagrams/doc_loaders.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/symbols.h"
#include "platform/text.h"
#include "shell/shell.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <unordered_map>

namespace tavrik {
namespace {

/// Keywords up to this class open a block when they begin a statement.
constexpr int lastBlockClass = 10;
/// A keyword of this class that begins a statement takes the rest of it.
constexpr int lineClass = 11;

/// The classes above are those of built-in names, which a script may assign as any other name.
bool isKeyword(int keywordClass)
{
    return keywordClass > 0 && keywordClass <= lineClass;
}

constexpr std::string_view lineEnds = "\n\r\v";
constexpr std::string_view moduleAlias = "tr.";
constexpr std::string_view documentName = "Depend";
constexpr std::string_view openers = "([{";
constexpr std::string_view closers = ")]}";

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<signed char>(c) < 0;
}

/// The scan ends a line at a vertical tab as well.
bool endsScannedLine(char c)
{
    return lineEnds.find(c) != std::string_view::npos;
}

bool isSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

bool isOneOf(char c, std::string_view set)
{
    return set.find(c) != std::string_view::npos;
}

/// The letters that may stand before a string's quote: r, b, u, f and their pairs.
bool isStringPrefix(std::string_view word)
{
    return !word.empty() && word.size() <= 2 &&
           std::ranges::all_of(word, [](char c) { return isOneOf(c, "rRbBuUfF"); });
}

/// The first part of a dotted name.
std::string_view baseName(std::string_view name)
{
    return name.substr(0, name.find('.'));
}

/// One name that the statement being read holds.
struct StatementName {
    std::string_view name;
    /// Inside brackets, or in an annotation: a name that the statement reads, never one that it assigns.
    bool nested = false;
    /// Bound by ":=", which at the top level assigns wherever it stands.
    bool bound = false;
    /// The target of an item or slice, "x" of "x[i] = v": the statement changes the x that it reads.
    bool subscripted = false;
};

/// A name that a comprehension or a lambda binds in a pair of brackets still open.
struct Local {
    std::size_t depth = 0; ///< of the brackets
    std::string_view name;
    std::size_t from = 0; ///< the first name of the statement that it may stand for
};

/// Finds the names of unindented statements: those that a statement assigns are defined, those that it reads used.
/// What a statement reads links to the definitions before it, so that "x = x + 1" uses the earlier x.
class DependencyScanner {
public:
    explicit DependencyScanner(std::string_view text) : text_(text)
    {
        at_ = text_.starts_with(utf8ByteOrderMark) ? utf8ByteOrderMark.size() : 0;
        startLine();
    }

    PyScan scan()
    {
        while (at_ < text_.size() || brackets_.size() > 1) {
            if (at_ >= text_.size())
                recoverFromUnclosedBracket();
            else
                step();
        }
        endStatement();
        return {std::move(definitions_), unclosedLine_};
    }

private:
    void step()
    {
        const char c = text_[at_];
        if (isSpaceOrTab(c)) {
            ++at_;
        } else if (endsScannedLine(c)) {
            lineEnd();
        } else if (c == '\\' && at_ + 1 < text_.size() && endsScannedLine(text_[at_ + 1])) {
            ++at_; // the line goes on below
            at_ += text_.substr(at_).starts_with("\r\n") ? 2 : 1;
        } else if (c == '#') {
            skipComment();
        } else if (isQuote(c)) {
            startsStatement_ = false;
            skipString(false);
        } else if (c == '.' || isDigit(c)) {
            startsStatement_ = false;
            takeWord(); // an attribute of something other than a name, or a number
        } else if (isNameStart(c)) {
            handleWord(takeWord());
            startsStatement_ = false;
        } else {
            startsStatement_ = false;
            punctuation(c);
            ++at_;
        }
    }

    void lineEnd()
    {
        if (brackets_.size() == 1 || unclosedLine_ != 0) {
            endStatement();
            startLine();
            return;
        }
        // Brackets go on over line ends; should they never close, the statement is read up to here.
        if (resumeAt_ == 0) {
            resumeAt_ = at_;
            namesAtLineEnd_ = names_.size();
        }
        ++at_;
    }

    void recoverFromUnclosedBracket()
    {
        noteUnclosed(bracketAt_);
        at_ = resumeAt_ != 0 ? resumeAt_ : text_.size();
        names_.resize(namesAtLineEnd_);
        resetBrackets();
    }

    int lineOf(std::size_t position) const
    {
        return 1 + static_cast<int>(std::ranges::count(text_.substr(0, position), '\n'));
    }

    void punctuation(char c)
    {
        if (isOneOf(c, openers)) {
            if (brackets_.size() == 1)
                bracketAt_ = at_;
            if (c == '[' && brackets_.size() == 1 && !names_.empty() && assignedBefore_ == 0 && namesEndAt_ == at_)
                names_.back().subscripted = true;
            brackets_.push_back(static_cast<std::uint32_t>(names_.size()));
        } else if (isOneOf(c, closers)) {
            if (brackets_.size() > 1)
                closeBracket();
        } else if (c == ';' && brackets_.size() == 1) {
            endStatement();
            startsStatement_ = true;
        } else if (lambdaDepth_ == brackets_.size() && (c == '=' || c == ',')) {
            lambdaDefault_ = c == '='; // a default is read where the lambda stands
        } else if (c == ':' && lambdaDepth_ == brackets_.size()) {
            lambdaDepth_ = 0;
            lambdaDefault_ = false;
        } else if (c == ':' && at_ + 1 < text_.size() && text_[at_ + 1] == '=') {
            if (!names_.empty() && lambdaDepth_ == 0)
                names_.back().bound = true;
            ++at_;
        } else if (c == ':' && brackets_.size() == 1) {
            annotation_ = true;
        } else if (c == '=' && brackets_.size() == 1 && isAssignment()) {
            assignedBefore_ = names_.size();
            augmented_ = at_ > 0 && isOneOf(text_[at_ - 1], "+-*/%&|^@<>");
            annotation_ = false;
        }
    }

    /// "=" alone, or after an operator as in "+=", but not "==", "<=", ">=", "!=" nor ":=".
    bool isAssignment() const
    {
        if (at_ + 1 < text_.size() && text_[at_ + 1] == '=')
            return false;
        const char before = at_ > 0 ? text_[at_ - 1] : ' ';
        if (before == '<' || before == '>')
            return at_ > 1 && text_[at_ - 2] == before; // "<<=" and ">>="
        return !isOneOf(before, "=!:");
    }

    void closeBracket()
    {
        dropLocals(brackets_.size() - 1);
        brackets_.pop_back();
        if (lambdaDepth_ > brackets_.size())
            lambdaDepth_ = 0;
        if (targetDepth_ > brackets_.size())
            targetDepth_ = 0;
    }

    void dropLocals(std::size_t depth)
    {
        for (const auto& [localDepth, local, from] : locals_) {
            for (std::size_t index = std::max<std::size_t>(from, brackets_[depth]);
                 localDepth == depth && index < names_.size(); ++index)
                if (baseName(names_[index].name) == local)
                    names_[index].name = {};
        }
        std::erase_if(locals_, [depth](const Local& local) { return local.depth == depth; });
    }

    void resetBrackets()
    {
        brackets_.assign(1, 0);
        locals_.clear();
    }

    void handleWord(std::string_view word)
    {
        if (at_ < text_.size() && isQuote(text_[at_]) && isStringPrefix(word)) {
            skipString(word.find_first_of("fF") != std::string_view::npos);
            return;
        }
        const int keywordClass = keywordLookup(word);
        if (startsStatement_ && keywordClass > 0 && keywordClass <= lastBlockClass) {
            skipBlock();
        } else if (startsStatement_ && keywordClass == lineClass) {
            skipStatement();
        } else if (isKeyword(keywordClass)) {
            expressionKeyword(word);
        } else if (word.starts_with(moduleAlias)) {
            ignored_ = true;
        } else if (targetDepth_ != 0) {
            locals_.push_back({targetDepth_ - 1, baseName(word), 0});
        } else if (lambdaDepth_ != 0 && !lambdaDefault_) {
            locals_.push_back({lambdaDepth_ - 1, baseName(word), names_.size()});
        } else if (!isKeywordArgument()) {
            names_.push_back({word, brackets_.size() > 1 || annotation_});
            namesEndAt_ = at_;
        }
    }

    /// Inside a statement, "for" and "lambda" bind names of their own, up to "in" and up to the colon.
    void expressionKeyword(std::string_view word)
    {
        if (word == "for")
            targetDepth_ = brackets_.size();
        else if (word == "in" && targetDepth_ == brackets_.size())
            targetDepth_ = 0;
        else if (word == "lambda")
            lambdaDepth_ = brackets_.size(), lambdaDefault_ = false;
    }

    /// The "a" of "f(a=1)" names a parameter, not a variable.
    bool isKeywordArgument() const
    {
        if (brackets_.size() == 1)
            return false;
        const std::size_t next = text_.find_first_not_of(" \t", at_);
        return next != std::string_view::npos && next + 1 < text_.size() && text_[next] == '=' &&
               text_[next + 1] != '=';
    }

    /// Links what the statement reads to the definitions before it, then records what it assigns.
    void endStatement()
    {
        dropLocals(0);
        if (!indented_ && !ignored_) {
            std::vector<std::string_view> targets;
            std::vector<std::string_view> bound;
            std::vector<std::string_view> uses;
            for (std::size_t index = 0; index < names_.size(); ++index) {
                const StatementName& found = names_[index];
                if (found.name.empty())
                    continue;
                const bool target = index < assignedBefore_ && !found.nested;
                if (found.bound)
                    bound.push_back(found.name);
                else if (target)
                    targets.push_back(found.name);
                if (!found.bound && (!target || augmented_ || found.subscripted))
                    uses.push_back(found.name);
            }
            // The statement is named by the last name that its "=" assigns, else by the last that ":=" binds.
            const std::size_t named = targets.empty() ? bound.size() - 1 : targets.size() - 1;
            std::ranges::copy(bound, std::back_inserter(targets));
            if (!targets.empty()) {
                for (const std::string_view use : uses)
                    link(use, definitions_.size() + named, targets[named]);
                for (const std::string_view target : targets)
                    define(target);
            }
        }
        names_.clear();
        resetBrackets();
        assignedBefore_ = resumeAt_ = namesAtLineEnd_ = 0;
        augmented_ = annotation_ = ignored_ = false;
        targetDepth_ = lambdaDepth_ = namesEndAt_ = 0;
        lambdaDefault_ = false;
    }

    void startLine()
    {
        at_ = std::min(text_.find_first_not_of(lineEnds, at_), text_.size());
        indented_ = at_ < text_.size() && isSpaceOrTab(text_[at_]);
        startsStatement_ = true;
    }

    void skipComment() { at_ = std::min(text_.find_first_of(lineEnds, at_), text_.size()); }

    /// Passes over the rest of a statement, with its strings and brackets, up to the end of its last line.
    void skipStatement()
    {
        int depth = 0;
        std::size_t opened = 0;
        std::size_t firstLineEnd = std::string_view::npos;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (endsScannedLine(c)) {
                if (depth == 0 || unclosedLine_ != 0)
                    break;
                firstLineEnd = std::min(firstLineEnd, at_);
                ++at_;
            } else if (isQuote(c)) {
                skipString(false);
            } else if (c == '#') {
                skipComment();
            } else {
                at_ += c == '\\' && at_ + 1 < text_.size() ? 1 : 0; // an escaped character, or a continued line
                opened = depth == 0 && isOneOf(c, openers) ? at_ : opened;
                depth += isOneOf(c, openers) ? 1 : 0;
                depth -= depth > 0 && isOneOf(c, closers) ? 1 : 0;
                ++at_;
            }
        }
        if (depth > 0 && at_ >= text_.size() && firstLineEnd != std::string_view::npos) {
            noteUnclosed(opened);
            at_ = firstLineEnd;
        }
        ignored_ = true;
    }

    /// From a bracket that never closes on, each line is read on its own.
    void noteUnclosed(std::size_t bracket)
    {
        if (unclosedLine_ == 0)
            unclosedLine_ = lineOf(bracket);
    }

    /// Passes over a compound statement: its header and the lines indented below it.
    void skipBlock()
    {
        skipStatement();
        for (;;) {
            const std::size_t next = text_.find_first_not_of(lineEnds, at_);
            if (next >= text_.size() || !(isSpaceOrTab(text_[next]) || text_[next] == '#'))
                break;
            at_ = next;
            skipStatement();
        }
    }

    /// A string ends at its quote, a short one at the latest with its line; an f-string's fields are read.
    void skipString(bool formatted)
    {
        const char quote = text_[at_];
        const std::string triple(3, quote);
        const bool isLong = text_.substr(at_).starts_with(triple);
        at_ += isLong ? 3 : 1;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (isLong ? text_.substr(at_).starts_with(triple) : c == quote) {
                at_ += isLong ? 3 : 1;
                return;
            }
            if (!isLong && endsScannedLine(c))
                return; // never closed
            if (c == '\\' || (formatted && text_.substr(at_).starts_with("{{")))
                at_ += 2;
            else if (formatted && c == '{')
                readField();
            else
                ++at_;
        }
        at_ = std::min(at_, text_.size());
    }

    /// The names that an f-string's field reads, before its conversion and format; a field in the format too.
    void readField()
    {
        ++at_;
        int depth = 0;
        bool inFormat = false;
        while (at_ < text_.size() && !endsScannedLine(text_[at_])) {
            const char c = text_[at_];
            if (depth == 0 && c == '}') {
                ++at_;
                return;
            }
            if (isQuote(c)) {
                const std::size_t close = text_.find_first_of(std::string{c, '\n', '\r'}, at_ + 1);
                at_ = close == std::string_view::npos ? text_.size() : close + (text_[close] == c ? 1 : 0);
            } else if (c == '.' || isDigit(c)) {
                takeWord();
            } else if (isNameStart(c)) {
                const std::string_view word = takeWord();
                if ((!inFormat || depth > 0) && !isKeyword(keywordLookup(word)) && !word.starts_with(moduleAlias))
                    names_.push_back({word, true});
            } else if (depth == 0 && c == '!' && !text_.substr(at_).starts_with("!=")) {
                at_ += 2; // the conversion letter
            } else {
                inFormat = inFormat || (depth == 0 && c == ':');
                depth += isOneOf(c, "([{") ? 1 : 0;
                depth -= depth > 0 && isOneOf(c, ")]}") ? 1 : 0;
                ++at_;
            }
        }
    }

    std::string_view takeWord()
    {
        const std::size_t start = at_;
        while (at_ < text_.size() && (isNameStart(text_[at_]) || isDigit(text_[at_]) || text_[at_] == '.'))
            ++at_;
        return text_.substr(start, at_ - start);
    }

    void define(std::string_view name)
    {
        latest_[name] = definitions_.size();
        definitions_.push_back({std::string(name), {}});
    }

    /// "a.b.c" uses the latest definitions of a.b.c, a.b and a.
    void link(std::string_view name, std::size_t user, std::string_view userName)
    {
        for (std::size_t end = name.size(); end != std::string_view::npos; end = name.rfind('.')) {
            name = name.substr(0, end);
            const auto found = latest_.find(name);
            if (found != latest_.end() && links_.emplace(found->second, user).second)
                definitions_[found->second].users.emplace_back(userName);
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool indented_ = false;
    bool startsStatement_ = true;

    std::vector<StatementName> names_;
    /// The first name inside each pair of brackets still open, the statement itself counting as the first pair.
    std::vector<std::uint32_t> brackets_{0};
    std::vector<Local> locals_;
    /// How many names stand before the last "=" that assigns; 0 while none does.
    std::size_t assignedBefore_ = 0;
    bool augmented_ = false;
    bool annotation_ = false;
    bool ignored_ = false;
    /// The bracket depth of a "for" whose targets are being read, or of a lambda's parameters; 0 for none.
    std::size_t targetDepth_ = 0;
    std::size_t lambdaDepth_ = 0;
    bool lambdaDefault_ = false;
    /// Where the last name of the statement ends, so that a "[" right after it subscripts it.
    std::size_t namesEndAt_ = 0;

    /// Where the outer bracket of the statement opened, and where its first line ended.
    std::size_t bracketAt_ = 0;
    std::size_t resumeAt_ = 0;
    std::size_t namesAtLineEnd_ = 0;
    int unclosedLine_ = 0;

    std::vector<PyDefinition> definitions_;
    std::unordered_map<std::string_view, std::size_t> latest_;
    std::set<std::pair<std::size_t, std::size_t>> links_;
};

std::string fixedLine(ElemType type, std::string_view name)
{
    return AttrLine(RlValues{.type = type, .flags = ElemFlag::Fixed}, name).str();
}

} // namespace

PyScan scanPython(std::string_view text)
{
    return DependencyScanner(text).scan();
}

std::vector<PyDefinition> pyDefinitions(std::string_view text)
{
    return scanPython(text).definitions;
}

PyScan scanPyDepend(std::string_view text)
{
    PyScan scan = scanPython(text);
    if (scan.definitions.empty())
        return scan;

    documents().init(dependDocSlot, documentName, documentName);
    DocSlot& document = documents().slot(dependDocSlot);
    document.readerKind = ReaderKind::ElementFile;
    document.scrollX = document.scrollY = 0;
    document.addNode(AttrLine(RlValues{.type = withSubtype(ElemType::Rule, ruleSubtype::dependencyList)}, "").str(), 0);
    for (const PyDefinition& definition : scan.definitions) {
        if (!definition.users.empty())
            document.addNode(fixedLine(withSubtype(ElemType::Rule, ruleSubtype::dependency), definition.name), 1);
        for (const std::string& user : definition.users)
            document.addNode(fixedLine(ElemType::Function, user), 2);
    }
    documents().shown = switchDoc(dependDocSlot);
    return scan;
}

} // namespace tavrik
