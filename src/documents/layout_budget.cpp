#include "documents/layout_budget.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavrik {

namespace {

constexpr double pixelsPerPoint = 96.0 / 72;
/// At most what a character that has no size of its own is shown in.
constexpr double plainPointSize = 12;
/// A line's height and a character's width for each pixel of the font's size, both generous: some fonts, and the
/// fallbacks for letters they lack, are far taller than their size.
constexpr double lineFactor = 2;
constexpr double advanceFactor = 0.75;
/// A view is seldom narrower; a table's column may be narrower than any letter.
constexpr double narrowestLine = 100;

/// The characters of a line in a narrow view.
constexpr std::size_t narrowLineCharacters = 80;

/// Half of the height at which the layout stops, so that plain text after the end of the budget still has room.
constexpr double budgetPixels = 1 << 22;
/// 256 MB of decoded pictures.
constexpr qint64 picturePixelBudget = qint64(64) << 20;

enum class Column { View, Table };

double fontPixels(const QTextCharFormat& format)
{
    const double points = format.fontPointSize();
    return (points > 0 ? points : plainPointSize) * pixelsPerPoint;
}

double plainLineHeight()
{
    return plainPointSize * pixelsPerPoint * lineFactor;
}

/// How many lines a character may take: one each where letters are wider than the line.
double linesPerCharacter(const QTextCharFormat& format, Column column)
{
    return column == Column::Table ? 1.0 : std::min(1.0, fontPixels(format) * advanceFactor / narrowestLine);
}

QTextCharFormat plainCharacters(QTextCharFormat format)
{
    format.clearProperty(QTextFormat::FontPointSize);
    return format;
}

/// Set, not cleared, so that they win over the format that the paragraph inherits.
QTextBlockFormat plainParagraph(QTextBlockFormat format)
{
    format.setLineHeight(0, QTextBlockFormat::SingleHeight);
    format.setTopMargin(0);
    format.setBottomMargin(0);
    return format;
}

QTextBlockFormat withoutSpacing(QTextBlockFormat format)
{
    for (const int property : {QTextFormat::LineHeight, QTextFormat::LineHeightType, QTextFormat::BlockTopMargin,
                               QTextFormat::BlockBottomMargin})
        format.clearProperty(property);
    return format;
}

bool endsLine(const Run& run)
{
    return run.type == Run::Type::LineBreak || run.type == Run::Type::ParagraphBreak;
}

/// The content's first and last paragraphs go into the paragraph that holds the text around the insertion, which
/// keeps its spacing: all of that text would take on the new spacing, and it is not counted.
void keepSpacingAround(RichContent& content)
{
    std::vector<Run*> first;
    std::vector<Run*> last;
    bool firstClosed = false;
    for (auto& section : content) {
        auto* flow = std::get_if<Flow>(&section);
        if (!flow) {
            firstClosed = true;
            last.clear();
            continue;
        }
        for (Run& run : *flow) {
            if (run.type == Run::Type::End || endsLine(run))
                (firstClosed ? last : first).push_back(&run);
            if (endsLine(run)) {
                firstClosed = true;
                last.clear();
            }
        }
    }
    for (Run* run : first)
        run->paragraph = withoutSpacing(run->paragraph);
    for (Run* run : last)
        run->paragraph = withoutSpacing(run->paragraph);
}

/// Walks the content in the order the layout does. A paragraph's spacing is known only at its end, where it applies
/// to all of its lines, so the lines are summed up in their natural height until then. A flow that ends without a
/// paragraph end leaves its last paragraph open for the next one, and the paragraphs of a flow start in the format of
/// the paragraph that the flow began in.
class Budget {
public:
    explicit Budget(const QTextBlockFormat& inherited) : paragraph_(inherited) {}

    void walk(RichContent& content)
    {
        for (auto& section : content) {
            if (auto* flow = std::get_if<Flow>(&section)) {
                walk(*flow, Column::View);
                continue;
            }
            // The table ends the open paragraph; the one after it has the same format.
            closeLines();
            for (TableRow& row : std::get<Table>(section)) {
                for (Flow& cell : row.cells) {
                    const Budget outside = *this;
                    paragraph_ = {};
                    walk(cell, Column::Table);
                    *this = Budget(outside, spent_ + double(row.cellGap) / twipsPerPixel);
                }
            }
        }
    }

private:
    Budget(const Budget& state, double spent) : Budget(state) { spent_ = spent; }

    void walk(Flow& flow, Column column)
    {
        const QTextBlockFormat newParagraphs = paragraph_;
        for (std::size_t index = 0; index < flow.size(); ++index) {
            Run& run = flow[index];
            switch (run.type) {
            case Run::Type::Text:
                if (Run rest = takeText(run, column); !rest.text.isEmpty())
                    flow.insert(flow.begin() + std::ptrdiff_t(index) + 1, std::move(rest));
                break;
            case Run::Type::Object:
                takePicture(run);
                break;
            case Run::Type::Hidden:
                break;
            case Run::Type::LineBreak:
            case Run::Type::ParagraphBreak:
                closeParagraph(run);
                closeLines();
                paragraph_ = newParagraphs;
                break;
            case Run::Type::End:
                closeParagraph(run);
                break;
            }
        }
    }

    /// The height so far, with the open paragraph's lines in their natural height.
    double committed() const { return spent_ - openCharge_ + natural_; }
    /// A budget spent to the pixel is spent: with nothing left, a run would take none of its text, and its rest would
    /// come back as another run for ever.
    bool isSpent() const { return committed() >= budgetPixels; }

    /// Takes as much of the run's text as the budget allows in its format; the rest comes back, to be taken next.
    Run takeText(Run& run, Column column)
    {
        if (isSpent())
            run.format = plainCharacters(run.format);
        const double each = linesPerCharacter(run.format, column) * fontPixels(run.format) * lineFactor;
        qsizetype taken = run.text.size();
        if (!isSpent()) {
            taken = qsizetype(std::min(double(taken), std::ceil((budgetPixels - committed()) / each)));
            if (taken < run.text.size() && run.text[taken].isLowSurrogate())
                ++taken;
        }
        natural_ += double(taken) * each;
        lines_ += double(taken) * linesPerCharacter(run.format, column);
        Run rest;
        if (taken < run.text.size()) {
            rest = run;
            rest.text = run.text.sliced(taken);
            run.text.truncate(taken);
        }
        return rest;
    }

    void takePicture(Run& run)
    {
        Embedded& picture = run.object;
        if (isSpent() && picture.isVisible()) {
            const QSizeF size = picture.size.isValid() ? picture.size : picture.picture.deviceIndependentSize();
            if (size.height() > plainLineHeight())
                picture.size = size.scaled(size.width(), plainLineHeight(), Qt::KeepAspectRatio);
        }
        natural_ += picture.size.isValid() ? picture.size.height() : picture.picture.deviceIndependentSize().height();
        lines_ += 1;
    }

    static double height(double natural, double lines, const QTextBlockFormat& paragraph)
    {
        double height = natural;
        if (paragraph.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            height *= std::max(1.0, paragraph.lineHeight() / 100);
        else if (paragraph.lineHeightType() != QTextBlockFormat::SingleHeight)
            height += lines * std::max(0.0, paragraph.lineHeight());
        return height + std::max(0.0, paragraph.topMargin()) + std::max(0.0, paragraph.bottomMargin());
    }

    /// Charges the open paragraph anew in the format that it has once the run's is merged in, unless its lines would
    /// then be more than the budget holds: then the run brings plain spacing.
    void closeParagraph(Run& run)
    {
        if (isSpent())
            run.format = plainCharacters(run.format);
        natural_ += fontPixels(run.format) * lineFactor;
        lines_ += 1;
        spent_ -= std::exchange(openCharge_, 0);
        QTextBlockFormat merged = paragraph_;
        merged.merge(run.paragraph);
        if (spent_ + height(natural_, lines_, merged) > budgetPixels) {
            run.paragraph = plainParagraph(run.paragraph);
            merged = paragraph_;
            merged.merge(run.paragraph);
        }
        openCharge_ = height(natural_, lines_, merged);
        spent_ += openCharge_;
        paragraph_ = merged;
    }

    void closeLines() { natural_ = lines_ = openCharge_ = 0; }

    double spent_ = 0;      ///< the height of the paragraphs so far, the open one in its format as it now stands
    double openCharge_ = 0; ///< the open paragraph's part of that
    double natural_ = 0;    ///< the lines of the open paragraph, in their natural height
    double lines_ = 0;
    QTextBlockFormat paragraph_; ///< the open paragraph's format
};

} // namespace

void keepWithinLayout(RichContent& content, const QTextBlockFormat& inherited, bool intoText)
{
    if (intoText)
        keepSpacingAround(content);
    Budget(inherited).walk(content);
}

std::size_t screenLines(std::string_view text)
{
    std::size_t lines = text.size() / narrowLineCharacters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool crLf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if ((text[i] == '\n' || text[i] == '\r' || text[i] == '\v') && !crLf)
            ++lines;
    }
    return lines;
}

std::size_t wholeLinesWithin(std::string_view text, std::size_t budget)
{
    if (screenLines(text) <= budget)
        return text.size();
    std::size_t lines = 0;
    std::size_t taken = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool crLf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if ((text[i] != '\n' && text[i] != '\r' && text[i] != '\v') || crLf)
            continue;
        if (++lines + (i + 1) / narrowLineCharacters > budget)
            break;
        taken = i + 1;
    }
    return taken;
}

std::size_t screenLines(const RichContent& content)
{
    std::size_t lines = 0;
    std::size_t characters = 0;
    const auto countFlow = [&](const Flow& flow) {
        for (const Run& run : flow) {
            if (run.type == Run::Type::Text)
                characters += static_cast<std::size_t>(run.text.size());
            else if (run.type != Run::Type::Hidden)
                ++lines;
        }
    };
    for (const auto& section : content) {
        if (const auto* flow = std::get_if<Flow>(&section)) {
            countFlow(*flow);
            continue;
        }
        for (const TableRow& row : std::get<Table>(section)) {
            for (const Flow& cell : row.cells)
                countFlow(cell);
        }
    }
    return lines + characters / narrowLineCharacters;
}

std::pair<std::size_t, std::size_t> largestTable(const RichContent& content)
{
    std::pair<std::size_t, std::size_t> largest;
    for (const auto& section : content) {
        const auto* table = std::get_if<Table>(&section);
        if (!table)
            continue;
        std::size_t columns = 0;
        for (const TableRow& row : *table)
            columns = std::max(columns, row.cells.size());
        if (table->size() * columns > largest.first * largest.second)
            largest = {table->size(), columns};
    }
    return largest;
}

std::size_t screenLines(const QTextDocument& document)
{
    return static_cast<std::size_t>(document.blockCount()) +
           static_cast<std::size_t>(document.characterCount()) / narrowLineCharacters;
}

bool laidOutTo(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(std::clamp(position, 0, document.characterCount() - 1));
    return document.pageSize().isNull() || !block.isValid() || block.layout()->lineCount() > 0;
}

void layOutUpTo(QTextDocument& document, int position, const LoadProgress& progress)
{
    if (laidOutTo(document, position))
        return;
    // Asking where a paragraph lies lays the document out down to it. The steps go by characters rather than by
    // height: a row of a wide table is as tall as a line, and costs as much as the lines of all of its cells.
    QAbstractTextDocumentLayout& layout = *document.documentLayout();
    constexpr int stepCharacters = 10'000;
    const int total = std::clamp(position + 1, 1, document.characterCount());
    for (int reached = stepCharacters;; reached += stepCharacters) {
        layout.blockBoundingRect(document.findBlock(std::min(reached, total - 1)));
        if (progress)
            progress(std::min(1.0, double(reached) / total));
        if (reached >= total)
            break;
    }
}

void layOutInSteps(QTextDocument& document, const LoadProgress& progress)
{
    layOutUpTo(document, document.characterCount() - 1, progress);
}

bool PictureAllowance::admit(QSize size)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels_ + pixels > picturePixelBudget)
        return false;
    pixels_ += pixels;
    return true;
}

} // namespace tavrik
