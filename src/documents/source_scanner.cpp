/*
 * Splits one line of Python or SQL into inked spans, from left to right. What links one line to
 * the next is the ScanState that comes in from the line above and goes back out in `end`, so a
 * change in one line can alter the lines below it. scan() settles the language, finishes a
 * triple-quoted string left open above, then lets scanToken() take one token at a time. Each token
 * goes through add(), which moves at_ on, while dots_ and object_ remember what stood before a
 * name.
 */
#include "documents/source_colors.h"

#include "documents/sql.h"
#include "elements/symbols.h"
#include "pylink/python_literal.h"

namespace tavrik {

namespace {

// The triple quotes come first because the first match wins: with the single ones ahead, """a
// would read as an empty string and a newly opened one.
constexpr std::pair<QStringView, ScanState> quotes[] = {
    {u"\"\"\"", ScanState::TripleDoubleQuoted},
    {u"'''", ScanState::TripleSingleQuoted},
    {u"\"", ScanState::DoubleQuoted},
    {u"'", ScanState::SingleQuoted},
};

// Class 10 is still a Keyword here, while sqlInk() makes it a Builtin.
Ink pythonInk(int keywordClass)
{
    constexpr int lastStatementClass = 10;
    constexpr int builtinClass = 20;
    if (keywordClass <= 0)
        return Ink::Plain;
    return keywordClass <= lastStatementClass ? Ink::Keyword
           : keywordClass == builtinClass     ? Ink::Builtin
                                              : Ink::OtherWord;
}

Ink sqlInk(int keywordClass)
{
    constexpr int firstSecondaryClass = 10;
    constexpr int firstClauseClass = 20;
    if (keywordClass <= 0)
        return Ink::Plain;
    return keywordClass < firstSecondaryClass ? Ink::Keyword
           : keywordClass < firstClauseClass  ? Ink::Builtin
                                              : Ink::OtherWord;
}

class LineScanner {
public:
    LineScanner(QStringView line, Language language, const AttributeTest& hasAttribute)
        : line_(line), language_(language), hasAttribute_(hasAttribute)
    {
    }

    ScannedLine scan(ScanState previous)
    {
        if (language_ == Language::Sql) {
            // An indented line, or one that begins with a closing bracket, goes on with the SQL
            // above. An empty line does not, and so ends it.
            const bool continues = !line_.isEmpty() && (line_.front().isSpace() || line_.front() == u')');
            isSql_ = continues ? previous == ScanState::Sql
                               : !isTripleQuoted(previous) && isSqlLine(line_.toString().toStdString());
            result_.italic = !isSql_;
        }
        // The search for the closing quote starts at 0, as the opening one stands in a line above.
        for (const auto& [quote, state] : quotes) {
            if (state == previous && isTripleQuoted(state))
                scanString(0, quote, state);
        }
        while (at_ < line_.size())
            scanToken();
        // Replaces the end that a string or comment has set, so that an indented line after
        // `select a -- note` still counts as SQL.
        if (isSql_)
            result_.end = ScanState::Sql;
        return std::move(result_);
    }

private:
    void scanToken()
    {
        const QStringView rest = line_.sliced(at_);
        if (rest.front() == u'#' || (isSql_ && rest.startsWith(u"--"))) {
            result_.end = ScanState::Comment;
            return add(line_.size(), Ink::Comment);
        }
        // In SQL, three quotes in a row are a doubled quote beside an opening or closing one, so
        // the triple kinds are passed over.
        for (const auto& [quote, state] : quotes) {
            if (rest.startsWith(quote) && !(isSql_ && isTripleQuoted(state)))
                return scanString(at_ + quote.size(), quote, state);
        }
        if (hasClass(rest.front(), CharClass::NameStart))
            return scanName();
        // `a.b` reaches b with a count of 1 and `..b` with 2; a blank in between sets it back to
        // 0.
        dots_ = rest.front() == u'.' ? dots_ + 1 : 0;
        add(at_ + 1, Ink::Plain);
    }

    void scanString(qsizetype end, QStringView quote, ScanState state)
    {
        // A backslash at the very end takes `end` one past the line, which this bound and the
        // std::min below allow for.
        while (end < line_.size() && !line_.sliced(end).startsWith(quote))
            end += line_[end] == u'\\' && !isSql_ ? 2 : 1;
        result_.end = end < line_.size() ? ScanState::Plain : state;
        dots_ = 0;
        add(std::min(end + quote.size(), line_.size()), isTripleQuoted(state) ? Ink::Comment : Ink::String);
    }

    void scanName()
    {
        qsizetype end = at_ + 1;
        while (end < line_.size() && hasClass(line_[end], CharClass::Name))
            ++end;
        const std::string name = line_.sliced(at_, end - at_).toString().toStdString();
        const Ink ink = dots_ == 0 ? wordInk(name) : dots_ == 1 ? attributeInk(name) : Ink::OtherWord;

        const bool chainGoesOn = line_.sliced(end).startsWith(u'.') && hasAttribute_;
        // With a test, `os.path.join` asks for path in `os`, then for join in `os.path`. In
        // `f().x` the chain is broken, so object_ is empty and x counts as an attribute unasked.
        if (chainGoesOn && dots_ == 0 && ink == Ink::Plain)
            object_ = name;
        else if (chainGoesOn && dots_ == 1 && !object_.empty())
            object_ += '.' + name;
        else
            object_.clear();
        // Set after the ink is chosen: attributeInk() needs the verdict on the names before this
        // one and checks the name itself.
        chainIsSafe_ = (dots_ == 0 || chainIsSafe_) && isPythonIdentifier(name);
        dots_ = 0;
        add(end, ink);
    }

    Ink wordInk(const std::string& name) const
    {
        if (name.starts_with("vqzt"))
            return Ink::OtherWord;
        if (language_ == Language::Python)
            return pythonInk(keywordLookup(name));
        return sqlInk(isSql_ ? sqlKeywordClass(name) : keywordLookup(name));
    }

    /// Names may hold "-" and "$", so only a chain of identifiers is ever evaluated.
    Ink attributeInk(const std::string& name) const
    {
        if (object_.empty())
            return Ink::Attribute;
        return chainIsSafe_ && isPythonIdentifier(name) && hasAttribute_(object_, name) ? Ink::Attribute : Ink::Plain;
    }

    void add(qsizetype end, Ink ink)
    {
        const int length = int(end - at_);
        if (!result_.spans.empty() && result_.spans.back().ink == ink)
            result_.spans.back().length += length;
        else if (length > 0)
            result_.spans.push_back({int(at_), length, ink});
        at_ = end;
    }

    QStringView line_;
    Language language_;
    const AttributeTest& hasAttribute_;
    bool isSql_ = false;
    qsizetype at_ = 0;
    int dots_ = 0;       ///< directly before the scan position
    std::string object_; ///< the dotted name being followed
    bool chainIsSafe_ = false;
    ScannedLine result_;
};

} // namespace

bool hasClass(QChar c, CharClass wanted)
{
    if (c.unicode() <= u'~')
        return hasClass(c.toLatin1(), wanted);
    // A letter beyond ASCII is classed like `a`, so `é` can begin a name.
    return c.isLetter() && hasClass('a', wanted);
}

ScannedLine scanSourceLine(QStringView line, Language language, ScanState previous, const AttributeTest& hasAttribute)
{
    return LineScanner(line, language, hasAttribute).scan(previous);
}

} // namespace tavrik
