#include "documents/rtf_writer.h"

#include "documents/long_lines.h"
#include "documents/rich_content.h"
#include "documents/rtf_formats.h"
#include "documents/rtf_picture.h"
#include "documents/rtf_text.h"

#include <QTextDocumentFragment>
#include <QTextTable>
#include <fmt/format.h>

namespace tavrik {

namespace {

template <typename T>
qsizetype tableIndex(QList<T>& table, const T& entry)
{
    if (!table.contains(entry))
        table.append(entry);
    return table.indexOf(entry);
}

class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument& document) : document_(document) {}

    std::string write(std::string_view ending)
    {
        bool afterText = false;
        for (auto item = document_.rootFrame()->begin(); !item.atEnd(); ++item) {
            if (const auto* table = qobject_cast<QTextTable*>(item.currentFrame())) {
                body_ += "\\par\n";
                writeTable(*table);
                afterText = false;
            } else if (item.currentBlock().isValid()) {
                writeBlock(item.currentBlock(), std::exchange(afterText, true), "\\pard");
            }
        }
        return fmt::format("{}\n{}{}}}\n", header(), body_, ending);
    }

private:
    std::string header() const
    {
        std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
        for (qsizetype index = 0; index < fonts_.size(); ++index)
            rtf += fmt::format("{{\\f{} {};}}", index, escapeRtf(fonts_[index].toStdString()));
        rtf += "}\n{\\colortbl;";
        for (const QColor& color : colors_)
            rtf += fmt::format("\\red{}\\green{}\\blue{};", color.red(), color.green(), color.blue());
        return rtf + '}';
    }

    void writeTable(const QTextTable& table)
    {
        const std::string layout = rowLayout(table);
        for (int row = 0; row < table.rows(); ++row) {
            body_ += layout;
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                const QTextBlock first = document_.findBlock(cell.firstPosition());
                for (QTextBlock block = first; block.isValid() && block.position() <= cell.lastPosition();
                     block = block.next())
                    writeBlock(block, block != first, "\\pard\\intbl");
                body_ += "\\cell ";
            }
            body_ += "\\row\n";
        }
    }

    static std::string rowLayout(const QTextTable& table)
    {
        constexpr int defaultColumnPixels = 96;
        const QTextTableFormat format = table.format();
        const QList<QTextLength> widths = format.columnWidthConstraints();
        std::string layout = fmt::format("\\trowd\\trgaph{}", qRound(2 * format.cellPadding() * twipsPerPixel));
        qreal edge = 0;
        for (int column = 0; column < table.columns(); ++column) {
            edge += column < widths.size() ? widths[column].rawValue() : defaultColumnPixels;
            layout += fmt::format("\\cellx{}", qRound(edge * twipsPerPixel));
        }
        return layout;
    }

    void writeBlock(const QTextBlock& block, bool followsText, std::string_view opening)
    {
        if (followsText && block.blockFormat().boolProperty(softBreakProperty))
            body_ += "\\line\n";
        else
            body_ += fmt::format("{}{}{} ", followsText ? "\\par\n" : "", opening, paragraphWords(block.blockFormat()));
        for (auto item = block.begin(); !item.atEnd(); ++item)
            writeFragment(item.fragment());
    }

    /// Equal neighbours share a fragment, so it may hold several objects, and text typed next to them.
    void writeFragment(const QTextFragment& fragment)
    {
        const QTextCharFormat format = fragment.charFormat();
        const Embedded* record = embeddedOf(format);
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
        const QFont font = format.font().resolve(document_.defaultFont());
        const QColor color =
            format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : defaultTextColor;
        const std::string group =
            fmt::format("{{\\f{}\\cf{}{} {}}}", tableIndex(fonts_, font.family()), tableIndex(colors_, color) + 1,
                        charWords(font), escapeRtf(text.replace(QChar::LineSeparator, u'\n').toStdString()));
        body_ += format.isAnchor() ? rtfHyperlink(format.anchorHref().toStdString(), group) : group;
    }

    /// The element reader scans the raw file, so nothing may interrupt a marker's payload.
    void writeEmbedded(const Embedded& record)
    {
        writeHidden(record.marker ? record.marker->head() : record.hiddenText);
        if (record.isVisible())
            body_ += pictureToRtf(record);
        if (record.marker && record.marker->hasStop)
            writeHidden(ButtonMarker::stopText);
    }

    void writeHidden(std::string_view text)
    {
        if (text.empty())
            return;
        std::string lines(text);
        std::ranges::replace(lines, '\r', '\n');
        body_ += fmt::format("{{\\v{}{}}}", text.starts_with('$') ? "" : " ", escapeRtf(lines));
    }

    const QTextDocument& document_;
    QList<QString> fonts_;
    QList<QColor> colors_;
    std::string body_;
};

} // namespace

std::string documentToRtf(const QTextDocument& document)
{
    return RtfWriter(document).write("\\par\n");
}

std::string selectionToRtf(const QTextCursor& selection)
{
    QTextDocument excerpt;
    excerpt.setDefaultFont(selection.document()->defaultFont());
    QTextCursor(&excerpt).insertFragment(selection.selection());
    return RtfWriter(excerpt).write({});
}

} // namespace tavrik
