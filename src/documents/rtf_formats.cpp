/*
 * Translates RTF control words into Qt text formats and back. The two apply functions change a
 * format by one word at a time, given without its backslash, and return false for a word or value
 * they don't handle; the two functions that return strings build the words, backslashes included,
 * from a finished format. Both directions share the tables of alignments, distances and
 * underlines, so an entry added there is both read and written. What Qt can't express is kept as
 * RTF words in a property of the format. Words must be applied in the order of the file, because
 * tab kinds and `slmult` depend on what came before.
 */
#include "documents/rtf_formats.h"

#include "documents/rich_content.h"

#include <fmt/format.h>

#include <algorithm>

namespace tavrik {

namespace {

// Reading takes the first entry whose word matches; writing skips the left alignment, which RTF
// assumes by default.
constexpr std::pair<std::string_view, Qt::AlignmentFlag> alignments[] = {
    {"ql", Qt::AlignLeft}, {"qr", Qt::AlignRight}, {"qc", Qt::AlignHCenter}, {"qj", Qt::AlignJustify}};

/// A paragraph's lengths, each with the least that it may be: indents may reach into the margin, spacing may not.
struct Distance {
    std::string_view word;
    QTextFormat::Property property;
    int least;
};

// Every property here must hold a length in pixels, because both directions convert it with
// twipsPerPixel.
constexpr Distance distances[] = {
    {"fi", QTextFormat::TextIndent, -largestPageTwips},
    {"li", QTextFormat::BlockLeftMargin, -largestPageTwips},
    {"ri", QTextFormat::BlockRightMargin, -largestPageTwips},
    {"sb", QTextFormat::BlockTopMargin, 0},
    {"sa", QTextFormat::BlockBottomMargin, 0},
};

/// `\sl240\slmult1` is single spacing.
constexpr double spacingPerPercent = 2.4;
// `\fs` counts half points, so `\fs24` is 12 points.
constexpr int halfPointsPerPoint = 2;
/// A letter as tall as the largest page.
constexpr int largestHalfPoints = largestPageTwips / twipsPerPoint * halfPointsPerPoint;

/// Underlines other than the single one, and how Qt draws them.
struct Underline {
    std::string_view word;
    QTextCharFormat::UnderlineStyle style;
};

constexpr Underline underlines[] = {
    {"uld", QTextCharFormat::DotLine},          {"uldash", QTextCharFormat::DashUnderline},
    {"uldashd", QTextCharFormat::DashDotLine},  {"uldashdd", QTextCharFormat::DashDotDotLine},
    {"ulwave", QTextCharFormat::WaveUnderline},
};

/// Underlines that Qt draws single, and that are written back as they were read.
constexpr std::string_view singleDrawnUnderlines[] = {"uldb",     "ulth",    "ulw",       "ulthd",
                                                      "ulthdash", "ulldash", "ululdbwave"};

} // namespace

// Applies one character word; `number` is empty when the word had none, which differs from an
// explicit 0.
bool applyCharWord(QTextCharFormat& format, std::string_view word, std::optional<int> number)
{
    // An empty optional compares unequal to 0, so `\b` and `\b1` switch bold on and only `\b0`
    // switches it off.
    const bool on = number != 0;
    if (word == "b")
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    else if (word == "i")
        format.setFontItalic(on);
    else if (word == "ul" || word == "ulnone") {
        format.setFontUnderline(on && word == "ul");
        // Without this, charWords would write the word of an earlier underline, such as `uldb`,
        // for a plain one.
        format.clearProperty(underlineWordProperty);
    } else if (const auto* drawn = std::ranges::find(underlines, word, &Underline::word);
               drawn != std::end(underlines)) {
        format.setUnderlineStyle(on ? drawn->style : QTextCharFormat::NoUnderline);
        format.clearProperty(underlineWordProperty);
    } else if (std::ranges::count(singleDrawnUnderlines, word) > 0) {
        format.setFontUnderline(on);
        // The word is stored even when the number is 0; charWords looks at it only if the font is
        // underlined.
        format.setProperty(underlineWordProperty, QString::fromLatin1(word.data(), qsizetype(word.size())));
    } else if (word == "super" || word == "sub" || word == "nosupersub")
        format.setVerticalAlignment(word == "super" ? QTextCharFormat::AlignSuperScript
                                    : word == "sub" ? QTextCharFormat::AlignSubScript
                                                    : QTextCharFormat::AlignNormal);
    else if (word == "up" || word == "dn")
        format.setVerticalAlignment(number == 0    ? QTextCharFormat::AlignNormal
                                    : word == "up" ? QTextCharFormat::AlignSuperScript
                                                   : QTextCharFormat::AlignSubScript);
    else if (word == "strike")
        format.setFontStrikeOut(on);
    else if (word == "caps" || word == "scaps")
        format.setFontCapitalization(!on ? QFont::MixedCase : word == "caps" ? QFont::AllUppercase : QFont::SmallCaps);
    else if (word == "expndtw" || word == "expnd") {
        // Twips, or quarter points, between letters, at most an inch either way.
        constexpr int twipsPerQuarterPoint = 5, mostSpacingTwips = 1440;
        // The first clamp keeps the product from overflowing, and the second, below, limits it
        // again after the conversion. `\expnd4` gives 20 twips; `\expnd2000` becomes 1440, then
        // 7200, then 1440 again, which is 96 pixels.
        const int twips = std::clamp(number.value_or(0), -mostSpacingTwips, mostSpacingTwips) *
                          (word == "expnd" ? twipsPerQuarterPoint : 1);
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(double(std::clamp(twips, -mostSpacingTwips, mostSpacingTwips)) / twipsPerPixel);
    } else if (word == "fs" && number > 0)
        format.setFontPointSize(double(std::min(*number, largestHalfPoints)) / halfPointsPerPoint);
    else
        return false;
    return true;
}

namespace {

/// The words of a tab stop: its kind and leader come before its place.
constexpr std::string_view tabKindWords[] = {"tqr",  "tqc",  "tqdec", "tldot", "tlhyph",
                                             "tlul", "tlth", "tleq",  "tlmdot"};
/// Word's own limit of tab stops in a paragraph.
constexpr qsizetype mostTabStops = 64;

// Records every tab word in tabWordsProperty, and for `tx` also adds a Qt tab. Leaders and `tb`
// have no Qt counterpart here, so they survive only in the recorded words.
bool applyTabWord(QTextBlockFormat& format, std::string_view word, int number)
{
    const bool isPlace = word == "tx" || word == "tb";
    if (!isPlace && std::ranges::count(tabKindWords, word) == 0)
        return false;
    QString words = format.stringProperty(tabWordsProperty);
    // Every recorded word starts with `\t`, so this counts words, not stops: 128 of them leave
    // room for a kind or leader with each stop. Words beyond that are dropped but still count as
    // handled.
    if (words.count(u"\\t"_qs) >= 2 * mostTabStops)
        return true;
    // Marks where the new word begins, so that the search below sees only the words before it.
    const qsizetype before = words.size();
    const int twips = std::clamp(number, 0, largestPageTwips);
    words += QString::fromStdString(isPlace ? fmt::format("\\{}{}", word, twips) : fmt::format("\\{}", word));
    format.setProperty(tabWordsProperty, words);
    if (word != "tx")
        return true;
    // The kind is the one given since the stop before.
    const qsizetype since = before == 0 ? 0
                                        : std::max({words.lastIndexOf(u"\\tx"_qs, before - 1),
                                                    words.lastIndexOf(u"\\tb"_qs, before - 1), qsizetype(0)});
    // With `\tx720\tqr` recorded and `tx1440` arriving, `before` is 10 and `since` is 0, so the
    // slice is `\tx720\tqr` and the new stop is a right tab at 96 pixels. The slice may include
    // the previous stop's own word, which names no kind. The empty case is handled apart because
    // lastIndexOf takes a start of -1 as the end of the string, and so would search the new word.
    const QStringView kinds = QStringView(words).mid(since, before - since);
    const QTextOption::TabType type = kinds.contains(u"\\tqr"_qs)     ? QTextOption::RightTab
                                      : kinds.contains(u"\\tqc"_qs)   ? QTextOption::CenterTab
                                      : kinds.contains(u"\\tqdec"_qs) ? QTextOption::DelimiterTab
                                                                      : QTextOption::LeftTab;
    QList<QTextOption::Tab> tabs = format.tabPositions();
    tabs.append(
        QTextOption::Tab(double(twips) / twipsPerPixel, type, type == QTextOption::DelimiterTab ? u'.' : QChar()));
    format.setTabPositions(tabs);
    return true;
}

} // namespace

// Applies one paragraph word. Lengths are clamped before they are stored: `\li-40000` becomes
// -31680 twips, or -2112 pixels, and a negative `\sb` becomes 0.
bool applyParagraphWord(QTextBlockFormat& format, std::string_view word, int number)
{
    if (applyTabWord(format, word, number))
        return true;
    for (const auto& [name, alignment] : alignments) {
        if (word == name) {
            format.setAlignment(alignment);
            return true;
        }
    }
    for (const auto& [name, property, least] : distances) {
        if (word == name) {
            format.setProperty(property, double(std::clamp(number, least, largestPageTwips)) / twipsPerPixel);
            return true;
        }
    }
    // `\sl` gives a height in twips, which a following `\slmult1` turns into a multiple of the line: at most 132 lines,
    // a page.
    if (word == "pagebb")
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    else if (word == "rtlpar")
        format.setLayoutDirection(Qt::RightToLeft);
    else if (word == "ltrpar")
        format.clearProperty(QTextFormat::LayoutDirection);
    else if (word == "sl")
        format.setLineHeight(double(std::min(std::abs(qint64(number)), qint64(largestPageTwips))) / twipsPerPixel,
                             QTextBlockFormat::MinimumHeight);
    else if (word == "slmult" && number == 1 && format.lineHeightType() == QTextBlockFormat::MinimumHeight &&
             format.lineHeight() > 0)
        format.setLineHeight(qRound(format.lineHeight() * twipsPerPixel / spacingPerPercent),
                             QTextBlockFormat::ProportionalHeight);
    else
        return false;
    return true;
}

// Builds the words for a stretch of text. Underline style and vertical position come from the
// format, the rest from the font, which must be sized in points because pointSizeF() returns -1
// for one sized in pixels. The result ends in a control word without a delimiter, so a letter or
// digit must not follow it directly.
std::string charWords(const QFont& font, const QTextCharFormat& format)
{
    std::string underline = font.underline() ? "\\ul" : "";
    if (const QString word = format.stringProperty(underlineWordProperty); font.underline() && !word.isEmpty())
        underline = "\\" + word.toStdString();
    // A QFont knows only whether it is underlined, so dotted, dashed and wavy lines are found by
    // the format's own style and replace whatever was chosen above.
    for (const auto& [word, style] : underlines) {
        if (format.underlineStyle() == style)
            underline = fmt::format("\\{}", word);
    }
    const auto raised = format.verticalAlignment();
    const std::string caps = font.capitalization() == QFont::AllUppercase ? "\\caps"
                             : font.capitalization() == QFont::SmallCaps  ? "\\scaps"
                                                                          : "";
    // Percentage spacing, which is QFont's default type, is not a length and counts as none.
    // `\expnd4` was stored as 4/3 pixel and so comes back as `\expndtw20`.
    const int spacing =
        font.letterSpacingType() == QFont::AbsoluteSpacing ? qRound(font.letterSpacing() * twipsPerPixel) : 0;
    return fmt::format("\\fs{}{}{}{}{}{}{}{}", qRound(font.pointSizeF() * halfPointsPerPoint), font.bold() ? "\\b" : "",
                       font.italic() ? "\\i" : "", underline, font.strikeOut() ? "\\strike" : "",
                       raised == QTextCharFormat::AlignSuperScript ? "\\super"
                       : raised == QTextCharFormat::AlignSubScript ? "\\sub"
                                                                   : "",
                       caps, spacing != 0 ? fmt::format("\\expndtw{}", spacing) : "");
}

// Builds the words for a paragraph; the result is empty when nothing departs from the defaults.
std::string paragraphWords(const QTextBlockFormat& format)
{
    std::string words;
    for (const auto& [name, alignment] : alignments) {
        if (alignment != Qt::AlignLeft && format.alignment().testFlag(alignment))
            words += fmt::format("\\{}", name);
    }
    for (const auto& [name, property, least] : distances) {
        // Rounding undoes the division made on reading, and a length that rounds to 0 twips is
        // left out.
        if (const int twips = qRound(format.doubleProperty(property) * twipsPerPixel))
            words += fmt::format("\\{}{}", name, twips);
    }
    if (format.pageBreakPolicy().testFlag(QTextFormat::PageBreak_AlwaysBefore))
        words += "\\pagebb";
    if (format.layoutDirection() == Qt::RightToLeft)
        words += "\\rtlpar";
    // The multiplier follows its height because applyParagraphWord converts a height already set:
    // `\sl240` is stored as 16 pixels, `\slmult1` turns that into 100 percent, and here 100
    // percent becomes `\sl240\slmult1` again.
    if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        words += fmt::format("\\sl{}\\slmult1", qRound(format.lineHeight() * spacingPerPercent));
    else if (format.lineHeightType() == QTextBlockFormat::MinimumHeight)
        words += fmt::format("\\sl{}\\slmult0", qRound(format.lineHeight() * twipsPerPixel));
    // Tabs are written from the recorded words, not from tabPositions(), so code that changes a
    // paragraph's tabs must update tabWordsProperty too or the change is not written.
    return words + format.stringProperty(tabWordsProperty).toStdString();
}

} // namespace tavrik
