#include "documents/layout_budget.h"

#include <algorithm>
#include <cmath>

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

/// Walks the content in the order the layout does. A paragraph's spacing is known only at its end, where it applies
/// to all of its lines, so the lines are summed up in their natural height until then.
class Budget {
public:
    void walk(RichContent& content, const QTextBlockFormat& inherited)
    {
        for (auto& section : content) {
            if (auto* flow = std::get_if<Flow>(&section)) {
                walk(*flow, Column::View, inherited);
                continue;
            }
            for (TableRow& row : std::get<Table>(section)) {
                for (Flow& cell : row.cells) {
                    walk(cell, Column::Table, {});
                    spent_ += double(row.cellGap) / twipsPerPixel;
                }
            }
        }
    }

private:
    void walk(Flow& flow, Column column, const QTextBlockFormat& inherited)
    {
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
            case Run::Type::End:
                closeParagraph(run, inherited);
                break;
            }
        }
    }

    bool isSpent() const { return spent_ + natural_ > budgetPixels; }

    /// Takes as much of the run's text as the budget allows in its format; the rest comes back, to be taken next.
    Run takeText(Run& run, Column column)
    {
        if (isSpent())
            run.format = plainCharacters(run.format);
        const double each = linesPerCharacter(run.format, column) * fontPixels(run.format) * lineFactor;
        qsizetype taken = run.text.size();
        if (!isSpent()) {
            taken = qsizetype(std::min(double(taken), std::ceil((budgetPixels - spent_ - natural_) / each)));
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

    /// The paragraph's own spacing, unless its lines would then be more than the budget holds.
    void closeParagraph(Run& run, QTextBlockFormat paragraph)
    {
        if (isSpent())
            run.format = plainCharacters(run.format);
        natural_ += fontPixels(run.format) * lineFactor;
        lines_ += 1;
        paragraph.merge(run.paragraph);
        double height = natural_;
        if (paragraph.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            height *= std::max(1.0, paragraph.lineHeight() / 100);
        else if (paragraph.lineHeightType() != QTextBlockFormat::SingleHeight)
            height += lines_ * std::max(0.0, paragraph.lineHeight());
        height += std::max(0.0, paragraph.topMargin()) + std::max(0.0, paragraph.bottomMargin());
        if (spent_ + height > budgetPixels) {
            run.paragraph = plainParagraph(run.paragraph);
            height = natural_;
        }
        spent_ += height;
        natural_ = lines_ = 0;
    }

    double spent_ = 0;   ///< by the paragraphs closed so far
    double natural_ = 0; ///< the lines of the open paragraph, in their natural height
    double lines_ = 0;
};

} // namespace

void keepWithinLayout(RichContent& content, const QTextBlockFormat& inherited)
{
    Budget().walk(content, inherited);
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
