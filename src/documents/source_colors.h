#pragma once

#include "elements/char_class.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tavrik {

enum class Language { Python, Sql };

/// The colours of source text.
enum class Ink { Plain, Keyword, Builtin, Attribute, OtherWord, Comment, String };

QColor inkColor(Ink ink);

/// Where a line of source ends. A triple-quoted string carries over to the next line, and SQL to an indented one.
enum class ScanState { Plain, DoubleQuoted, SingleQuoted, TripleDoubleQuoted, TripleSingleQuoted, Comment, Sql };

constexpr bool isTripleQuoted(ScanState state)
{
    return state == ScanState::TripleDoubleQuoted || state == ScanState::TripleSingleQuoted;
}

/// Tells whether the object that a dotted name stands for has an attribute.
using AttributeTest = std::function<bool(const std::string& object, const std::string& attribute)>;

struct InkSpan {
    int start;
    int length;
    Ink ink;

    bool operator==(const InkSpan&) const = default;
};

struct ScannedLine {
    std::vector<InkSpan> spans; ///< they cover the whole line
    bool italic = false;        ///< a line of Python among SQL
    ScanState end = ScanState::Plain;
};

/// Classes the words of one line. Without a test, every name after a dot counts as an attribute.
ScannedLine scanSourceLine(QStringView line, Language language, ScanState previous = ScanState::Plain,
                           const AttributeTest& hasAttribute = {});

bool hasClass(QChar c, CharClass wanted);

/// Where the line ended when it was last coloured.
ScanState endStateOf(const QTextBlock& line);

/// Colours whole lines, as part of the last undo step. Only formats change, never the text. Each returns the state at
/// the end.
ScanState colorSourceLine(const QTextBlock& line, Language language, const AttributeTest& hasAttribute = {});
ScanState colorSource(const QTextCursor& range, Language language, const AttributeTest& hasAttribute = {});
/// Inserts source text coloured as it goes in, which for a whole file is much quicker than colouring it after.
/// `progress` hears now and then the share of the text that is in.
void insertColoredSource(QTextCursor& cursor, QStringView text, Language language, const QTextCharFormat& base,
                         const std::function<void(double done)>& progress = {});

/// Gives a whole line the colour of plain text.
void colorPlainLine(const QTextBlock& line);

/// Source as a small XHTML page with coloured spans.
std::string pyToHtml(std::string_view source, Language language = Language::Python);

/// Asks the interpreter about attributes, once for each.
class AttributeCache {
public:
    /// Valid for as long as the cache is.
    AttributeTest test();
    void clear() { known_.clear(); }

private:
    std::map<std::string, bool> known_;
};

} // namespace tavrik
