/*
 * Runs modal dialogs over the frame and turns what the user did into an Answer, a bool or an
 * optional, where nullopt stands for a dismissed dialog. The public functions choose icons,
 * buttons or a file mode and leave the rest to runMessageBox, askWithButtons, runInputDialog and
 * runFileDialog. Message boxes and input dialogs pass through placeNearWork after their contents
 * are set and before exec blocks; the file dialog does not.
 */
#include "ui/prompts.h"

#include "platform/paths.h"
#include "shell/qt_text.h"
#include "ui/views.h"
#include "ui_input_dialog.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

namespace tavrik {

namespace {

constexpr std::string_view programName = "Tavrik";

void placeNearWork(QWidget& prompt)
{
    // The hook is empty until it is installed, and calling an empty std::function throws. Without
    // it the prompt stands where Qt puts it.
    if (views().placePrompt)
        views().placePrompt(prompt);
}

int runMessageBox(QMessageBox::Icon icon, std::string_view title, std::string_view text,
                  QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, toQString(title), toQString(text), buttons, views().frame);
    // By default Qt guesses the format, so a text that holds something like <b> could be shown as
    // markup instead of literally.
    box.setTextFormat(Qt::PlainText);
    placeNearWork(box);
    return box.exec();
}

enum class Fields { One, Two };

std::optional<TextRange> runInputDialog(std::string_view prompt, const TextRange& proposal, Fields fields)
{
    QDialog dialog(views().frame);
    Ui::InputDialog ui;
    ui.setupUi(&dialog);
    ui.prompt->setText(toQString(prompt));
    ui.starting->setText(toQString(proposal.starting));
    // The proposal starts out selected, so that typing replaces it and Enter accepts it.
    ui.starting->selectAll();
    ui.ending->setText(toQString(proposal.ending));
    // With one field the hidden ending still takes part: its text is set above and read below, and
    // askText drops it.
    for (QWidget* widget : std::initializer_list<QWidget*>{ui.startingLabel, ui.endingLabel, ui.ending})
        widget->setVisible(fields == Fields::Two);
    QObject::connect(ui.buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(ui.buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    placeNearWork(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TextRange{ui.starting->text().toStdString(), ui.ending->text().toStdString()};
}

std::optional<std::string> runFileDialog(const FileRequest& request, QFileDialog::FileMode mode)
{
    QFileDialog dialog(views().frame, toQString(request.title), toQString(request.start), toQString(request.filter));
    dialog.setFileMode(mode);
    // AnyFile, the mode that lets the user name a file that does not exist yet, is the one that
    // saves; the modes for existing files and folders open.
    dialog.setAcceptMode(mode == QFileDialog::AnyFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ShowDirsOnly, mode == QFileDialog::Directory);
    dialog.setDefaultSuffix(toQString(request.defaultSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The work on the file that follows may hold the window: no picture of the dialog stays on it meanwhile. The
    // dialog's own loop ran whatever came until now, so this one step of it runs nothing that it would not have.
    dialog.hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return normalPath(dialog.selectedFiles().first().toStdString());
}

} // namespace

bool confirm(std::string_view question)
{
    return runMessageBox(QMessageBox::Question, programName, question, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

Answer askYesNoCancel(std::string_view title, std::string_view question)
{
    const int button =
        runMessageBox(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Escape and the close button come back as Cancel, because Qt takes a box's Cancel button as
    // its escape button. They fall through to the last branch.
    return button == QMessageBox::Yes ? Answer::Yes : button == QMessageBox::No ? Answer::No : Answer::Cancel;
}

namespace {

// Asks with two main buttons and Cancel. The first button comes from a callback, as it may be a
// standard button or one with its own caption and can be added only once the box exists. The
// answer is found by comparing button pointers, since a button with its own caption has no
// standard code that exec could return.
Answer askWithButtons(QMessageBox::Icon icon, std::string_view title, std::string_view question,
                      const std::function<QPushButton*(QMessageBox&)>& addFirst, std::string_view second)
{
    QMessageBox box(icon, toQString(title), toQString(question), QMessageBox::NoButton, views().frame);
    box.setTextFormat(Qt::PlainText);
    QPushButton* first = addFirst(box);
    QPushButton* goOn = box.addButton(toQString(second), QMessageBox::DestructiveRole);
    box.setDefaultButton(first);
    // Set by hand so that Escape and closing the box count as Cancel, whatever roles the other
    // buttons have.
    box.setEscapeButton(box.addButton(QMessageBox::Cancel));
    placeNearWork(box);
    box.exec();
    return box.clickedButton() == first ? Answer::Yes : box.clickedButton() == goOn ? Answer::No : Answer::Cancel;
}

} // namespace

Answer askRetry(std::string_view title, std::string_view question, std::string_view giveUp)
{
    return askWithButtons(
        QMessageBox::Warning, title, question, [](QMessageBox& box) { return box.addButton(QMessageBox::Retry); },
        giveUp);
}

Answer askTwoWays(std::string_view title, std::string_view question, std::string_view first, std::string_view second)
{
    // The lambda keeps only a view of the caption; it is called before askWithButtons returns,
    // while the caller's text is still there.
    return askWithButtons(
        QMessageBox::Question, title, question,
        [first](QMessageBox& box) { return box.addButton(toQString(first), QMessageBox::AcceptRole); }, second);
}

void showMessage(std::string_view title, std::string_view text)
{
    runMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok);
}

std::optional<std::string> askText(std::string_view prompt, std::string_view proposal)
{
    // Only the starting text is given, so the ending stays empty.
    const auto answer = runInputDialog(prompt, {std::string(proposal)}, Fields::One);
    return answer ? std::optional(answer->starting) : std::nullopt;
}

std::optional<TextRange> askRange(std::string_view prompt, const TextRange& proposal)
{
    return runInputDialog(prompt, proposal, Fields::Two);
}

std::optional<std::string> askOpenFile(const FileRequest& request)
{
    return runFileDialog(request, QFileDialog::ExistingFile);
}

std::optional<std::string> askSaveFile(const FileRequest& request)
{
    return runFileDialog(request, QFileDialog::AnyFile);
}

std::optional<std::string> askFolder(std::string_view title, std::string_view start)
{
    return runFileDialog({.title = std::string(title), .start = std::string(start)}, QFileDialog::Directory);
}

} // namespace tavrik
