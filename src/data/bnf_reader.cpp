#include "data/bnf_reader.h"

#include "data/ebnf_scanner.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element.h"
#include "elements/messages.h"
#include "elements/node_store.h"
#include "elements/readers.h"
#include "platform/files.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace tavrik {
namespace {

enum class Nesting { None, Opens, Closes };

/// An element of the production being assembled, or one of its brackets.
struct BnfRow {
    ElemType type = ElemType::None;
    std::string text{};
    Nesting nesting = Nesting::None;
    bool startsBranch = false;
    Flags<ElemFlag> flags{};
    int level = 0;
    int label = 0;
};
using BnfRows = std::vector<BnfRow>;

constexpr auto prefixedWordType = ElemType{5};
/// A name, an assignment and a terminator.
constexpr std::size_t shortestProduction = 3;

BnfRow rowOf(const EbnfToken& token)
{
    BnfRow row{.text = token.text, .startsBranch = token.startsBranch};
    row.flags.set(ElemFlag::Negated, token.isNegated);
    switch (token.kind) {
    case EbnfKind::Literal:
        row.type = ElemType::Literal;
        row.flags.set(ElemFlag::Unquoted, token.isCharacterCode);
        break;
    case EbnfKind::Name:
        row.type = ElemType::Call;
        break;
    case EbnfKind::PrefixedWord:
        row.type = prefixedWordType;
        if (row.text.size() > 1 && row.text.front() == '-') {
            row.text.erase(0, 1);
            row.flags.set(ElemFlag::Negated);
        }
        break;
    case EbnfKind::Comment:
        row.type = ElemType::Comment;
        break;
    case EbnfKind::Special:
        row.type = ElemType::Special;
        break;
    case EbnfKind::CharacterClass:
        row.type = ElemType::Regex;
        break;
    case EbnfKind::EmptyBranch:
        row.type = ElemType::Succeed;
        break;
    case EbnfKind::Open:
        row.nesting = Nesting::Opens;
        break;
    case EbnfKind::Close:
    case EbnfKind::EndOfProduction:
        row.nesting = Nesting::Closes;
        break;
    }
    return row;
}

/// Adds the succeed and jump that a bracket calls for. True when the next row is an alternative to them.
bool addFollowUp(BnfRows& rows, EbnfFollowUp followUp)
{
    using enum EbnfFollowUp;
    if (followUp == ZeroOrMore || followUp == Optional || followUp == LoopExit)
        rows.push_back({.type = ElemType::Succeed});
    if (followUp == ZeroOrMore || followUp == OneOrMore)
        rows.push_back({.type = ElemType::Jump, .startsBranch = true});
    return followUp != Nothing && followUp != LoopExit;
}

/// A term nests below the one before it; a branch starts at the level of its bracket.
void assignLevels(BnfRows& rows)
{
    std::vector<int> brackets{0};
    for (std::size_t i = 1; i < rows.size(); ++i) {
        BnfRow& row = rows[i];
        const bool atBracket = row.startsBranch || rows[i - 1].nesting == Nesting::Opens;
        row.level = atBracket && row.nesting != Nesting::Closes ? brackets.back() : rows[i - 1].level + 1;
        if (row.nesting == Nesting::Opens)
            brackets.push_back(row.level);
        else if (row.nesting == Nesting::Closes && brackets.size() > 1)
            brackets.pop_back();
    }
}

/// Each bracket has a label, which goes to the last row of each of its branches.
void assignLabels(BnfRows& rows, int& lastLabel)
{
    std::vector<int> brackets{++lastLabel};
    for (std::size_t i = 1; i < rows.size(); ++i) {
        BnfRow& previous = rows[i - 1];
        BnfRow& row = rows[i];
        const bool endsBranch = row.startsBranch || row.nesting == Nesting::Closes;
        if (previous.nesting != Nesting::Opens)
            previous.label = endsBranch ? brackets.back() : 0;
        if (row.nesting == Nesting::Opens)
            brackets.push_back(++lastLabel);
        else if (row.nesting == Nesting::Closes && brackets.size() > 1)
            brackets.pop_back();
    }
}

/// A bracket that ends a branch itself joins that branch's ends with its own.
void removeBrackets(BnfRows& rows)
{
    int branchEnd = 0;
    for (const BnfRow& row : rows) {
        if (row.nesting == Nesting::None) {
            branchEnd = row.label;
        } else if (row.nesting == Nesting::Closes && row.label != 0 && branchEnd != 0) {
            const int outer = row.label;
            for (BnfRow& other : rows)
                if (other.label == outer)
                    other.label = branchEnd;
        }
    }
    std::erase_if(rows, [](const BnfRow& row) { return row.nesting != Nesting::None; });
}

/// Lifts the rows from `first` on by some levels, for as long as they stand at `level` or deeper.
void liftRows(BnfRows& rows, std::size_t first, int level, int by)
{
    for (std::size_t i = first; by != 0 && i < rows.size() && rows[i].level >= level && rows[i].level != 0; ++i)
        rows[i].level -= by;
}

void closeLevelGaps(BnfRows& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int deepest = i == 0 ? 0 : rows[i - 1].level + 1;
        liftRows(rows, i, deepest, std::max(rows[i].level - deepest, 0));
    }
}

/// Makes the succeed before the jump at `jump` the last alternative of the loop, and the one that leads on.
void moveExitBehindLoop(BnfRows& rows, std::size_t jump)
{
    std::size_t last = jump;
    for (std::size_t i = jump; i < rows.size() && rows[i].level != 0; ++i)
        if (rows[i].label == rows[jump].label)
            last = i;
    const int bodyLevel = rows[last].level;
    const auto succeed = rows.begin() + static_cast<std::ptrdiff_t>(jump) - 1;
    std::rotate(succeed, succeed + 1, rows.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    rows[last].label = 0;
    liftRows(rows, last + 1, bodyLevel + 1, bodyLevel - rows[last].level);
}

void placeSucceeds(BnfRows& rows)
{
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i - 1].type != ElemType::Succeed || rows[i - 1].label != rows[i].label || rows[i].label == 0)
            continue;
        if (rows[i].type == ElemType::Jump)
            moveExitBehindLoop(rows, i);
        else if (rows[i - 1].level == rows[i].level)
            std::swap(rows[i - 1], rows[i]);
    }
}

void emit(DocSlot& document, const BnfRow& row)
{
    const RlValues values{.type = row.type, .label = row.label, .flags = row.flags};
    addReadNode(document, AttrLine(values, row.text).str(), row.level + 1, NodeKind::Element);
}

void addProduction(DocSlot& document, BnfRows rows, int& lastLabel)
{
    // Labels count only within their rule, so a long file may use them again.
    const auto labels = 1 + std::ranges::count(rows, Nesting::Opens, &BnfRow::nesting);
    if (lastLabel + labels > labelMask)
        lastLabel = 0;

    if (rows.front().type == ElemType::Call)
        rows.front().type = ElemType::Rule;
    assignLevels(rows);
    assignLabels(rows, lastLabel);
    removeBrackets(rows);
    closeLevelGaps(rows);
    placeSucceeds(rows);
    if (!rows.empty() && std::ranges::count(rows, rows.back().label, &BnfRow::label) == 1)
        rows.back().label = 0;
    for (const BnfRow& row : rows)
        emit(document, row);
}

/// The rows of the production being read. Once it has more groups than labels, or more elements than a document
/// holds, its rows are only counted, so that a file of brackets takes no more memory than a diagram can show.
class Production {
public:
    void add(BnfRow row)
    {
        opens_ += row.nesting == Nesting::Opens ? 1 : 0;
        elements_ += row.nesting == Nesting::None ? 1 : 0;
        ++count_;
        if (opens_ >= labelMask || elements_ > lastDocumentRow)
            rows_.resize(std::min<std::size_t>(rows_.size(), 1));
        else
            rows_.push_back(std::move(row));
    }
    std::size_t size() const { return count_; }
    int elements() const { return elements_; }
    bool isCounted() const { return opens_ >= labelMask || elements_ > lastDocumentRow; }
    bool hasTooManyGroups() const { return opens_ >= labelMask; }
    const std::string& name() const { return rows_.front().text; }
    BnfRows take()
    {
        opens_ = elements_ = 0;
        count_ = 0;
        return std::exchange(rows_, {});
    }

private:
    BnfRows rows_;
    std::size_t count_ = 0;
    int opens_ = 0;
    int elements_ = 0;
};

} // namespace

namespace {

/// A file whose lines end in CR alone, as old Macintosh programs write them, with line feeds, which end a production
/// where no terminator does.
std::optional<std::string> withLineFeeds(std::string_view grammar)
{
    std::optional<std::string> text;
    for (std::size_t at = grammar.find('\r'); at != std::string_view::npos; at = grammar.find('\r', at + 1)) {
        if (at + 1 < grammar.size() && grammar[at + 1] == '\n')
            continue;
        if (!text)
            text = std::string(grammar);
        (*text)[at] = '\n';
    }
    return text;
}

} // namespace

bool readBnfText(DocSlot& document, std::string_view grammar, std::string_view source)
{
    if (const auto fed = withLineFeeds(grammar))
        return readBnfText(document, *fed, source);
    Production production;
    int lastLabel = 0;
    bool alternativeFollows = false;
    const int& nodesRead = document.nodesRead;
    const int readBefore = nodesRead;
    bool fits = true;
    const auto take = [&](EbnfToken&& token) {
        if (token.kind == EbnfKind::Comment && production.size() == 0) {
            emit(document, rowOf(token));
        } else {
            BnfRow row = rowOf(token);
            row.startsBranch = row.startsBranch || alternativeFollows;
            production.add(std::move(row));
            BnfRows followUps;
            alternativeFollows = addFollowUp(followUps, token.followUp);
            for (BnfRow& followUp : followUps)
                production.add(std::move(followUp));
        }
        if (token.kind == EbnfKind::EndOfProduction && production.size() >= shortestProduction) {
            if (production.hasTooManyGroups())
                printOutf("!Rule [%s] has more than %d groups and is left out.\n", production.name(), labelMask);
            else
                fits = !production.isCounted() && nodesRead - readBefore + production.elements() <= lastDocumentRow;
            if (fits && !production.hasTooManyGroups())
                addProduction(document, production.take(), lastLabel);
        }
        if (token.kind == EbnfKind::EndOfProduction)
            production.take();
        fits = fits && nodesRead - readBefore <= lastDocumentRow;
        return fits;
    };
    scanEbnf(grammar, take, source);
    if (!fits)
        printOutf("!Cannot show \"%s\": it has more than %d elements, and a document holds at most %d.\n",
                  source.empty() ? "the grammar" : source, lastDocumentRow, lastDocumentRow);
    return fits;
}

bool loadBnf(DocSlot& document, const std::string& path)
{
    const auto grammar = readEncodedTextFile(path);
    if (!grammar) {
        printOutf("!Cannot locate BNF file: %s (%s)\n", path, readFailureReason());
        return false;
    }
    document.fileForm.encoding = grammar->encoding;
    // A grammar's texts take about half a word of the store for each of its bytes, and its nodes some more.
    reserveWords(grammar->text.size());
    return readBnfText(document, grammar->text, path);
}

} // namespace tavrik
