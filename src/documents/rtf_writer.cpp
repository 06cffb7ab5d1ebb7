/*
 * Walks a QTextDocument and writes it as RTF. Blocks and tables of the root frame are appended to
 * the body in document order, and on the way the fonts, colours, note numberings and list levels
 * they use are collected in tables. The header is built only after the walk, because it prints
 * those tables, while the body already refers to them by number. Hidden marker text, pictures and
 * foreign RTF groups go back between the text at the places of their object characters.
 */
#include "documents/rtf_writer.h"

#include "documents/long_lines.h"
#include "documents/rich_content.h"
#include "documents/rtf_formats.h"
#include "documents/rtf_picture.h"
#include "documents/rtf_text.h"
#include "documents/table_pieces.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <fmt/format.h>

namespace tavrik {

namespace {

// Gives the entry's place and appends it when it is new. Entries are never removed or reordered,
// since the body already holds their numbers.
template <typename T>
qsizetype tableIndex(QList<T>& table, const T& entry)
{
    if (!table.contains(entry))
        table.append(entry);
    return table.indexOf(entry);
}

class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument& document, LoadProgress progress = {})
        : document_(document), progress_(std::move(progress))
    {
    }

    std::string write(std::string_view ending)
    {
        bool afterText = false;
        constexpr int blocksPerStep = 1000;
        int blocks = 0;
        // The root frame yields blocks and child frames in turn; the blocks inside a table are not
        // met here but in writeTable().
        for (auto item = document_.rootFrame()->begin(); !item.atEnd(); ++item) {
            if (progress_ && ++blocks % blocksPerStep == 0)
                progress_(double(item.currentBlock().position()) / document_.characterCount());
            if (const auto* table = qobject_cast<QTextTable*>(item.currentFrame())) {
                // The empty paragraph that a document keeps before a table that opens it is none of the file's, and
                // the pieces of a long table are its rows.
                if (const QTextBlock before = document_.findBlock(table->firstPosition() - 1); !isJoint(before)) {
                    // A paragraph before the table is closed with `\par`. An empty one at position
                    // 0 has length 1, its separator alone, and its opening words are removed
                    // again. One that holds only kept groups is longer, so its groups stay,
                    // without a `\par`.
                    if (before.position() != 0 || !showsNothing(before))
                        body_ += "\\par\n";
                    else if (before.length() == 1)
                        body_.clear();
                }
                writeTable(*table);
                // `\row` has already ended what came before, so the next block opens its paragraph
                // without a `\par` in front.
                afterText = false;
            } else if (item.currentBlock().isValid() && !isJoint(item.currentBlock())) {
                writeBlock(item.currentBlock(), std::exchange(afterText, true), "\\pard");
            }
        }
        // The body must be complete before header() runs. The last brace closes the `{\rtf1` group
        // that the header opens.
        return fmt::format("{}\n{}{}}}\n", header(), body_, ending);
    }

private:
    std::string header() const
    {
        std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
        for (const QString& numbering : noteNumberings_)
            rtf += fmt::format("\\{}", numbering.toStdString());
        rtf += "{\\fonttbl";
        for (qsizetype index = 0; index < fonts_.size(); ++index)
            rtf += fmt::format("{{\\f{} {};}}", index, escapeRtf(fonts_[index].toStdString()));
        // The lone semicolon is entry 0, the automatic colour. The first entry of `colors_` is
        // therefore number 1, which is why users of tableIndex() add 1 for colours but not for
        // fonts.
        rtf += "}\n{\\colortbl;";
        for (const QColor& color : colors_)
            rtf += fmt::format("\\red{}\\green{}\\blue{};", color.red(), color.green(), color.blue());
        return rtf + '}' + listTables();
    }

    /// Each list of the document under its own number, with the levels that its items were read with; a level that
    /// none of them was read with is a plain bullet.
    std::string listTables() const
    {
        if (lists_.empty())
            return {};
        constexpr int levels = 9;
        constexpr int indentPerLevel = 360;
        std::string lists = "\n{\\*\\listtable";
        std::string overrides = "\n{\\*\\listoverridetable";
        for (const auto& [number, given] : lists_) {
            lists += fmt::format("{{\\list\\listtemplateid{}", number);
            for (int level = 0; level < levels; ++level) {
                const auto found = given.find(level);
                // The fallback bullet hangs 360 twips to the left of its text, which starts at 720
                // for level 0 and at 3600 for level 8.
                lists +=
                    found != given.end() && !found->second.empty()
                        ? found->second
                        : fmt::format("{{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelfollow0{{\\leveltext "
                                      "\\'01\\u8226 ?;}}{{\\levelnumbers;}}\\fi-{}\\li{}}}",
                                      indentPerLevel, indentPerLevel * (level + 2));
            }
            lists += fmt::format("\\listid{}}}", number);
            // The list and its override share one number, so the `\lsN` that listWords() puts in a
            // paragraph leads to the list with the same `\listid`.
            overrides += fmt::format("{{\\listoverride\\listid{}\\listoverridecount0\\ls{}}}", number, number);
        }
        return lists + "}" + overrides + "}";
    }

    /// A list item's paragraph names its list and level, and keeps the group of that level for the list table, without
    /// its font: the numbers of the fonts are this file's.
    std::string listWords(const QTextBlockFormat& format)
    {
        // A digit or a minus must follow the `f`, so `\f3` is removed while `\fi-360` stays.
        static const QRegularExpression fontWord(uR"(\\f-?\d+)"_qs);
        int number = 0;
        int level = 0;
        // A property of "3 1" gives `\ls3\ilvl1`. A block that is no list item has an empty string
        // here, reads no numbers and gets no words. The levels 0 to 8 are the nine that
        // listTables() writes.
        if (std::sscanf(format.stringProperty(listItemProperty).toLatin1().constData(), "%d %d", &number, &level) !=
                2 ||
            number <= 0 || level < 0 || level > 8)
            return {};
        // The last item written for a list and level decides the group that the header shows for
        // it.
        lists_[number][level] = format.stringProperty(listLevelProperty).remove(fontWord).toStdString();
        return fmt::format("\\ls{}\\ilvl{}", number, level);
    }

    /// A cell that spans columns ends at the edge of its last one; one that spans rows is marked in each of them.
    void writeTable(const QTextTable& table)
    {
        // A row is written in two passes, because RTF wants the definitions of all its cells
        // before their contents.
        const std::vector<int> edges = columnEdges(table);
        for (int row = 0; row < table.rows(); ++row) {
            body_ += fmt::format("\\trowd\\trgaph{}", qRound(2 * table.format().cellPadding() * twipsPerPixel));
            std::vector<QTextTableCell> cells;
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                // cellAt() returns the same cell for every column it spans; only the first of them
                // defines it.
                if (cell.column() != column)
                    continue;
                const bool below = cell.row() != row;
                body_ += below ? "\\clvmrg" : cell.rowSpan() > 1 ? "\\clvmgf" : "";
                body_ += cellWords(cell.format().stringProperty(cellWordsProperty));
                // With three columns, a cell that starts in column 0 and spans two ends at
                // `edges[1]`.
                body_ += fmt::format("\\cellx{}", edges[column + cell.columnSpan() - 1]);
                // The continued part of a cell that spans rows is kept as an invalid cell. It
                // writes no text a second time but still gets its `\cell`, so that the row has as
                // many `\cell` as `\cellx`.
                cells.push_back(below ? QTextTableCell() : cell);
            }
            for (const QTextTableCell& cell : cells) {
                if (!cell.isValid())
                    body_ += "\\pard\\intbl";
                const QTextBlock first = cell.isValid() ? document_.findBlock(cell.firstPosition()) : QTextBlock();
                // A cell may hold several blocks; those after the first count as following text
                // and are parted by `\par` or `\line`.
                for (QTextBlock block = first; block.isValid() && block.position() <= cell.lastPosition();
                     block = block.next())
                    writeBlock(block, block != first, "\\pard\\intbl");
                body_ += "\\cell ";
            }
            body_ += "\\row\n";
        }
    }

    /// A cell's words with each colour, which the reader kept as itself, as an entry of this file's colour table.
    std::string cellWords(const QString& words)
    {
        static const QRegularExpression color(uR"(#([0-9a-f]{6}))"_qs);
        std::string written;
        qsizetype at = 0;
        for (auto match = color.globalMatch(words); match.hasNext();) {
            const auto found = match.next();
            written += words.sliced(at, found.capturedStart() - at).toStdString();
            // A colour not met before is appended to the table. If it is the first one, `#ff0000`
            // is replaced by 1.
            written += std::to_string(tableIndex(colors_, QColor(u'#' + found.captured(1))) + 1);
            at = found.capturedEnd();
        }
        return written + words.sliced(at).toStdString();
    }

    static std::vector<int> columnEdges(const QTextTable& table)
    {
        constexpr int defaultColumnPixels = 96;
        const QList<QTextLength> widths = table.format().columnWidthConstraints();
        std::vector<int> edges;
        qreal edge = 0;
        for (int column = 0; column < table.columns(); ++column) {
            // Widths are summed before rounding, so rounding errors do not add up from column to
            // column. For widths of 100 and none given, the edges lie at 100 and 196 pixels,
            // before they are turned into twips.
            edge += column < widths.size() ? widths[column].rawValue() : defaultColumnPixels;
            edges.push_back(qRound(edge * twipsPerPixel));
        }
        return edges;
    }

    /// True for a paragraph that is empty or holds only groups kept for the save, such as a header.
    static bool showsNothing(const QTextBlock& block)
    {
        const QString text = block.text();
        // Each character must stand for an object with nothing to show and no marker or hidden
        // text; one ordinary character, even a blank, decides against it.
        for (qsizetype at = 0; at < text.size(); ++at) {
            const Embedded* record = embeddedAt(*block.document(), block.position() + int(at));
            if (text[at] != QChar::ObjectReplacementCharacter || !record || record->isVisible() || record->marker ||
                !record->hiddenText.empty())
                return false;
        }
        return true;
    }

    // A soft break continues the paragraph before it, so it takes no opening or paragraph words.
    // The first block of a cell, or after a table, opens a paragraph even if it is marked as a
    // soft break.
    void writeBlock(const QTextBlock& block, bool followsText, std::string_view opening)
    {
        if (followsText && block.blockFormat().boolProperty(softBreakProperty))
            body_ += "\\line\n";
        else
            body_ += fmt::format("{}{}{}{} ", followsText ? "\\par\n" : "", opening,
                                 paragraphWords(block.blockFormat()), listWords(block.blockFormat()));
        for (auto item = block.begin(); !item.atEnd(); ++item)
            writeFragment(item.fragment());
    }

    /// Equal neighbours share a fragment, so it may hold several objects, and text typed next to them.
    void writeFragment(const QTextFragment& fragment)
    {
        const QTextCharFormat format = fragment.charFormat();
        const Embedded* record = embeddedOf(format);
        // Splitting at n object characters gives n + 1 stretches, so an object belongs before each
        // stretch but the first. For "a", two objects and "b" the stretches are "a", "" and "b",
        // and the order written is a, object, object, b.
        const QStringList stretches =
            withoutWrapPoints(fragment.text(), format).split(QChar::ObjectReplacementCharacter);
        for (qsizetype index = 0; index < stretches.size(); ++index) {
            if (index > 0 && record)
                writeEmbedded(*record);
            if (!stretches[index].isEmpty())
                writeText(stretches[index], format);
        }
    }

    void writeText(QString text, const QTextCharFormat& format)
    {
        // Text with this property is left out of the body.
        if (format.boolProperty(noteTextProperty))
            return;
        // Attributes that the fragment leaves unset come from the document's default font, so the
        // font family written is the effective one.
        const QFont font = format.font().resolve(document_.defaultFont());
        const QColor color =
            format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : defaultTextColor;
        const std::string background =
            format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush
                ? fmt::format("\\chcbpat{}", tableIndex(colors_, format.background().color()) + 1)
                : "";
        const QString numbering = format.stringProperty(noteMarkProperty);
        if (!numbering.isEmpty() && !noteNumberings_.contains(numbering))
            noteNumberings_.append(numbering);
        // A note mark is written as `\chftn`, which readers number themselves, and its own text is
        // dropped. Line separators become line feeds first, because escapeRtf turns those into
        // `\line`.
        const std::string shown =
            !numbering.isEmpty() ? "\\chftn" : escapeRtf(text.replace(QChar::LineSeparator, u'\n').toStdString());
        // The braces keep font, colour and weight from reaching the text that follows.
        const std::string group =
            fmt::format("{{{}\\f{}\\cf{}{}{} {}}}", format.boolProperty(listLabelProperty) ? "\\listtext" : "",
                        tableIndex(fonts_, font.family()), tableIndex(colors_, color) + 1, background,
                        charWords(font, format), shown);
        body_ += format.isAnchor()
                     ? rtfHyperlink(format.anchorHref().toStdString(), group, format.toolTip().toStdString())
                     : group;
    }

    /// The element reader scans the raw file, so nothing may interrupt a marker's payload.
    void writeEmbedded(const Embedded& record)
    {
        // The order matters: the marker's head, then its picture or foreign group, then the stop
        // text if the marker has one.
        writeHidden(record.marker ? record.marker->head() : record.hiddenText);
        if (record.isVisible())
            body_ += pictureToRtf(record);
        else
            body_ += record.foreignRtf;
        if (record.marker && record.marker->hasStop)
            writeHidden(ButtonMarker::stopText);
    }

    void writeHidden(std::string_view text)
    {
        if (text.empty())
            return;
        std::string lines(text);
        // escapeRtf drops carriage returns, so they are made line feeds first and survive as
        // `\line`.
        std::ranges::replace(lines, '\r', '\n');
        // The blank ends the control word `\v`; without it "abc" would be read as `\vabc`. A `$`
        // is no letter and ends the word by itself.
        body_ += fmt::format("{{\\v{}{}}}", text.starts_with('$') ? "" : " ", escapeRtf(lines));
    }

    const QTextDocument& document_;
    LoadProgress progress_;
    QList<QString> fonts_;
    QList<QColor> colors_;
    QList<QString> noteNumberings_;
    std::map<int, std::map<int, std::string>> lists_; ///< the group of each level of each list
    std::string body_;
};

} // namespace

std::string documentToRtf(const QTextDocument& document)
{
    return RtfWriter(document).write("\\par\n");
}

std::string selectionToRtf(const QTextCursor& selection, const LoadProgress& progress)
{
    // A copy of all of a long document took seconds, most of them to make the excerpt.
    const QTextDocument& whole = *selection.document();
    // The character count includes the final paragraph separator, which a cursor cannot pass:
    // "abc" counts 4, and a full selection ends at 3.
    if (selection.selectionStart() == 0 && selection.selectionEnd() == whole.characterCount() - 1)
        return RtfWriter(whole, progress).write({});
    QTextDocument excerpt;
    // The writer resolves fonts against the default font of the document it is given, so the
    // excerpt needs that of the source.
    excerpt.setDefaultFont(selection.document()->defaultFont());
    QTextCursor(&excerpt).insertFragment(selection.selection());
    return RtfWriter(excerpt).write({});
}

} // namespace tavrik
