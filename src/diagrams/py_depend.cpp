#include "diagrams/py_depend.h"

#include "data/doc_loaders.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/symbols.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace tavrik {
namespace {

/// Keywords up to this class open a block.
constexpr int lastBlockClass = 10;
/// A keyword of this class takes the rest of its line.
constexpr int lineClass = 11;

constexpr std::string_view lineEnds = "\n\r\v";
constexpr std::string_view moduleAlias = "tr.";
constexpr std::string_view documentName = "Depend";

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<signed char>(c) < 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isLineEnd(char c)
{
    return lineEnds.find(c) != std::string_view::npos;
}

/// Finds the names of unindented statements: those before a statement's "=" are defined, those after it used.
class DependencyScanner {
public:
    explicit DependencyScanner(std::string_view text) : text_(text), indented_(atIndentation()) {}

    std::vector<PyDefinition> scan()
    {
        while (at_ < text_.size())
            step();
        return std::move(definitions_);
    }

private:
    void step()
    {
        const char c = text_[at_];
        if (isLineEnd(c)) {
            startLine();
        } else if (c == '#') {
            skipLine();
        } else if (c == '"' || c == '\'') {
            skipString(c);
        } else if (c == '.' || isDigit(c)) {
            takeWord(); // an attribute of something other than a name, or a number
        } else if (isNameStart(c)) {
            handleName(takeWord());
        } else {
            afterEquals_ = c == '=' || (afterEquals_ && c != ';');
            ++at_;
        }
    }

    bool atIndentation() const { return at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'); }
    void skipLine() { at_ = std::min(text_.find_first_of(lineEnds, at_), text_.size()); }

    void startLine()
    {
        at_ = std::min(text_.find_first_not_of(lineEnds, at_), text_.size());
        afterEquals_ = false;
        indented_ = atIndentation();
    }

    void skipBlock()
    {
        do {
            skipLine();
            startLine();
        } while (indented_);
    }

    void skipString(char quote)
    {
        const std::string triple(3, quote);
        const std::string closer = text_.substr(at_).starts_with(triple) ? triple : std::string(1, quote);
        for (at_ += closer.size(); at_ < text_.size() && !text_.substr(at_).starts_with(closer);)
            at_ += text_[at_] == '\\' ? 2 : 1;
        at_ = std::min(at_ + closer.size(), text_.size());
    }

    std::string_view takeWord()
    {
        const std::size_t start = at_;
        while (at_ < text_.size() && (isNameStart(text_[at_]) || isDigit(text_[at_]) || text_[at_] == '.'))
            ++at_;
        return text_.substr(start, at_ - start);
    }

    void handleName(std::string_view name)
    {
        const int keywordClass = keywordLookup(name);
        if (keywordClass > 0 && keywordClass <= lastBlockClass)
            skipBlock();
        else if (keywordClass == lineClass || name.starts_with(moduleAlias))
            skipLine();
        else if (keywordClass == 0 && !indented_)
            afterEquals_ ? use(name) : define(name);
    }

    void define(std::string_view name)
    {
        latest_[name] = definitions_.size();
        definitions_.push_back({std::string(name), {}});
    }

    /// "a.b.c" uses the latest definitions of a.b.c, a.b and a.
    void use(std::string_view name)
    {
        for (std::size_t end = name.size(); end != std::string_view::npos; end = name.rfind('.')) {
            name = name.substr(0, end);
            const auto found = latest_.find(name);
            if (found != latest_.end() && links_.emplace(found->second, definitions_.size()).second)
                definitions_[found->second].users.push_back(definitions_.back().name);
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool indented_;
    bool afterEquals_ = false;
    std::vector<PyDefinition> definitions_;
    std::unordered_map<std::string_view, std::size_t> latest_;
    std::set<std::pair<std::size_t, std::size_t>> links_;
};

std::string fixedLine(ElemType type, std::string_view name)
{
    return AttrLine(RlValues{.type = type, .flags = ElemFlag::Fixed}, name).str();
}

} // namespace

std::vector<PyDefinition> pyDefinitions(std::string_view text)
{
    return DependencyScanner(text).scan();
}

bool scanPyDepend(std::string_view text)
{
    const std::vector<PyDefinition> definitions = pyDefinitions(text);
    if (definitions.empty())
        return false;

    initDocSlot(dependDocSlot, documentName, documentName);
    DocSlot& document = docSlot(dependDocSlot);
    document.readerKind = ReaderKind::ElementFile;
    document.scrollX = document.scrollY = 0;
    addDocNode(AttrLine(RlValues{.type = withSubtype(ElemType::Rule, ruleSubtype::dependencyList)}, "").str(), 0);
    for (const PyDefinition& definition : definitions) {
        if (!definition.users.empty())
            addDocNode(fixedLine(withSubtype(ElemType::Rule, ruleSubtype::dependency), definition.name), 1);
        for (const std::string& user : definition.users)
            addDocNode(fixedLine(ElemType::Function, user), 2);
    }
    curDocSlot = switchDoc(dependDocSlot);
    return true;
}

} // namespace tavrik
