/*
 * Runs the modal paragraph, font and print dialogs on an editor's selection. The paragraph and
 * font dialogs open with the format at the start of the selection and remember what they show at
 * first. After OK they merge just the properties that differ from that, so a selection of mixed
 * formats keeps what the user did not touch. Cancelling leaves the document as it was.
 */
#include "documents/view/format_dialogs.h"

#include "documents/printing.h"
#include "documents/rich_content.h"
#include "documents/view/rich_edit.h"
#include "shell/fonts.h"
#include "ui_paragraph_dialog.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>

namespace tavrik {

namespace {

// The cast comes before the division, so that the ratio keeps its fraction.
constexpr double pixelsPerPoint = double(twipsPerPoint) / twipsPerPixel;

/// "First" is where the first line starts; "Left" is how much further in the other lines do.
class ParagraphDialog : public QDialog {
public:
    ParagraphDialog(const QTextBlockFormat& format, QWidget* parent) : QDialog(parent)
    {
        ui_.setupUi(this);
        connect(ui_.buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(ui_.buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        // QTextBlockFormat::alignment() gives AlignLeft when none is set, so a paragraph without
        // an alignment shows as left aligned.
        for (const auto& [button, alignment] : alignments())
            button->setChecked(format.alignment().testFlag(alignment));
        // The fallback for spacings that have no button. A paragraph at 120 percent shows as
        // single, and since that is also what the dialog is compared with afterwards, pressing OK
        // leaves the 120 percent alone.
        ui_.singleSpacing->setChecked(true);
        for (const auto& [button, percent] : spacings()) {
            if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight && format.lineHeight() == percent)
                button->setChecked(true);
        }
        // A left margin of 36 points with a text indent of -18 shows First 18 and Left 18, and
        // format() turns these back into 36 and -18. Values are rounded to whole points.
        ui_.first->setValue(qRound((format.leftMargin() + format.textIndent()) / pixelsPerPoint));
        ui_.left->setValue(qRound(-format.textIndent() / pixelsPerPoint));
        ui_.right->setValue(qRound(format.rightMargin() / pixelsPerPoint));
    }

    QTextBlockFormat format() const
    {
        // Begins with an empty format, so that its properties are just those the dialog offers and
        // paragraphDialog() can compare them one by one.
        QTextBlockFormat format;
        for (const auto& [button, alignment] : alignments()) {
            if (button->isChecked())
                format.setAlignment(alignment);
        }
        for (const auto& [button, percent] : spacings()) {
            if (button->isChecked())
                format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
        }
        format.setLeftMargin((ui_.first->value() + ui_.left->value()) * pixelsPerPoint);
        format.setTextIndent(-ui_.left->value() * pixelsPerPoint);
        format.setRightMargin(ui_.right->value() * pixelsPerPoint);
        return format;
    }

private:
    // The constructor and format() both use this table, so a button means the same alignment when
    // it is set and when it is read.
    std::vector<std::pair<QRadioButton*, Qt::AlignmentFlag>> alignments() const
    {
        return {{ui_.alignLeft, Qt::AlignLeft},
                {ui_.alignRight, Qt::AlignRight},
                {ui_.alignCenter, Qt::AlignHCenter},
                {ui_.alignJustify, Qt::AlignJustify}};
    }

    /// In percent of a line.
    std::vector<std::pair<QRadioButton*, int>> spacings() const
    {
        return {{ui_.singleSpacing, 100}, {ui_.mediumSpacing, 150}, {ui_.doubleSpacing, 200}};
    }

    Ui::ParagraphDialog ui_{};
};

/// Qt's font dialog has no colour, so a button for it joins OK and Cancel.
void addColorButton(QFontDialog& dialog, QColor& color)
{
    // The button joins Qt's own dialog widget and would not show in a native one, hence
    // DontUseNativeDialog in chooseDocFont(). ActionRole keeps a click from closing the dialog.
    QPushButton* button = dialog.findChild<QDialogButtonBox*>()->addButton("Color...", QDialogButtonBox::ActionRole);
    const auto showColor = [button, &color] {
        QPixmap swatch(button->iconSize());
        swatch.fill(color);
        button->setIcon(swatch);
    };
    showColor();
    // The colour is captured by reference, so the caller's variable must live as long as the
    // dialog.
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &color, showColor] {
        // Cancelling the colour dialog gives an invalid colour, and the present one stays.
        if (const QColor chosen = QColorDialog::getColor(color, &dialog); chosen.isValid())
            color = chosen;
        showColor();
    });
}

/// The format of the first selected character, or at the caret when nothing is selected.
QTextCharFormat formatOfSelection(const RichEdit& editor)
{
    QTextCursor first = editor.textCursor();
    if (!first.hasSelection())
        return editor.currentCharFormat();
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // start. For a selection from 5 to 9 it moves to 6 and reads the character at 5.
    first.setPosition(first.selectionStart());
    first.movePosition(QTextCursor::NextCharacter);
    return first.charFormat();
}

} // namespace

void paragraphDialog(RichEdit& editor)
{
    const QTextCursor selection = editor.textCursor();
    ParagraphDialog dialog(editor.doc().findBlock(selection.selectionStart()).blockFormat(), editor.window());
    // Taken from the dialog and not from the paragraph, so that rounding does not count as a
    // change. A right margin of 10.4 points shows as 10 before and after, and remains 10.4.
    const QTextBlockFormat shown = dialog.format();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // What the user left as it was stays as it is in every selected paragraph.
    QTextBlockFormat changed;
    const QMap<int, QVariant> chosen = dialog.format().properties();
    for (auto property = chosen.begin(); property != chosen.end(); ++property) {
        if (shown.property(property.key()) != property.value())
            changed.setProperty(property.key(), property.value());
    }
    editor.textCursor().mergeBlockFormat(changed);
}

void chooseDocFont(RichEdit& editor)
{
    const QTextCharFormat present = formatOfSelection(editor);
    const QColor presentColor =
        present.hasProperty(QTextFormat::ForegroundBrush) ? present.foreground().color() : defaultTextColor;
    QColor color = presentColor;
    QFontDialog dialog(editor.window());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // resolve() fills in from the document's default font what the character format leaves unset.
    dialog.setCurrentFont(fontInUse(present.font().resolve(editor.doc().defaultFont())));
    // Read back because the dialog may settle on another font than the one asked for; only
    // differences from this one are the user's.
    const QFont shown = dialog.currentFont();
    addColorButton(dialog, color);
    if (dialog.exec() != QDialog::Accepted)
        return;

    // What the user left as it was stays as it is, also where the selection mixes fonts.
    const QFont font = dialog.selectedFont();
    QTextCharFormat chosen;
    if (font.family() != shown.family())
        chosen.setFontFamilies({font.family()});
    if (font.pointSizeF() != shown.pointSizeF())
        chosen.setFontPointSize(font.pointSizeF());
    // Only a switch between bold and not bold counts, and any weight above Medium is bold to Qt.
    if (font.bold() != shown.bold())
        chosen.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    if (font.italic() != shown.italic())
        chosen.setFontItalic(font.italic());
    if (font.underline() != shown.underline())
        chosen.setFontUnderline(font.underline());
    if (font.strikeOut() != shown.strikeOut())
        chosen.setFontStrikeOut(font.strikeOut());
    if (color != presentColor)
        chosen.setForeground(color);
    editor.mergeCurrentCharFormat(chosen);
}

void printDocument(RichEdit& editor)
{
    // The dialog offers the selection, chosen, when there is one; what the user chooses there is what is printed.
    QPrinter printer;
    const bool selected = editor.textCursor().hasSelection();
    if (selected)
        printer.setPrintRange(QPrinter::Selection);
    QPrintDialog dialog(&printer, editor.window());
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selected);
    // The accepted dialog has written the user's choice of range into the printer, so it is read
    // from there.
    if (dialog.exec() == QDialog::Accepted)
        printPages(editor.doc(), printer,
                   printer.printRange() == QPrinter::Selection ? PrintedText::Selection : PrintedText::Whole);
}

} // namespace tavrik
