/*
 * Shows a dialog button's description and runs the button's program with the user's answer.
 * showDescription opens the one modeless dialog or uses the open one again, and present takes over
 * the payload's texts and the buttons still waiting. An answer runs the program first and then
 * resumes those buttons, so the dialog has to cope with a program that comes back to it meanwhile.
 */
#include "documents/view/description_dialog.h"

#include "documents/button_payloads.h"
#include "documents/source_text.h"
#include "documents/view/button_actions.h"
#include "documents/view/speech.h"
#include "pylink/client.h"
#include "shell/flag_words.h"
#include "shell/qt_text.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "ui/dialogs.h"
#include "ui/views.h"
#include "ui_description_dialog.h"

#include <QMainWindow>
#include <QPointer>

namespace tavrik {

namespace {

/// The program learns the answer through `tr.ask`.
void runWithAnswer(const std::string& program, DialogAnswer answer)
{
    if (!program.empty())
        runScript(program, {.answer = answer});
}

class DescriptionDialog : public QDialog {
public:
    DescriptionDialog() : QDialog(views().frame)
    {
        ui_.setupUi(this);
        connect(ui_.next, &QPushButton::clicked, this, [this] { answer(DialogAnswer::None); });
        connect(ui_.yes, &QPushButton::clicked, this, [this] { answer(DialogAnswer::Yes); });
        connect(ui_.no, &QPushButton::clicked, this, [this] { answer(DialogAnswer::No); });
        connect(ui_.speak, &QPushButton::clicked, this, [this] { toggleSpeaking(); });
        connect(this, &QDialog::finished, this, [this] { waiting_.clear(); });
        ui_.next->setFocus();
    }

    void present(std::string_view payload, bool spoken, std::deque<ButtonMarker> waiting)
    {
        waiting_ = std::move(waiting);
        description_ = payloadText(payload, "id");
        program_ = runnableSource(payloadText(payload, "cp"));
        ui_.description->setPlainText(toQString(description_));
        showSpeaking();
        // Without a description there is nothing to answer, so the program runs with
        // DialogAnswer::None. It gets a copy because it may lead back to present, which assigns
        // program_ anew.
        if (description_.empty())
            runWithAnswer(std::string(program_), DialogAnswer::None);
        else if (spoken)
            speak();
    }

private:
    void answer(DialogAnswer answer)
    {
        // The pointer turns null if the program has the dialog deleted, and then nothing is
        // resumed. The exchange below empties waiting_ before the buttons go on, so that a further
        // answer can't resume the same ones twice.
        const QPointer<DescriptionDialog> self(this);
        runWithAnswer(std::string(program_), answer);
        // The program may have run buttons that stopped here again, or closed the dialog.
        resumeMarkedText(self ? std::exchange(self->waiting_, {}) : std::deque<ButtonMarker>());
    }

    void toggleSpeaking()
    {
        settings().sys3Flags.toggle(Sys3::TextToVoice);
        shell().setToolbarContext(true);
        showSpeaking();
        // speak tests the flag itself: switching it on reads the current description, switching it
        // off starts no reading.
        speak();
    }

    // The button names what a click will do, not the present state.
    void showSpeaking() { ui_.speak->setText(settings().sys3Flags.has(Sys3::TextToVoice) ? "Quiet" : "Speak"); }

    void speak()
    {
        if (settings().sys3Flags.has(Sys3::TextToVoice))
            vocalize(description_);
    }

    Ui::DescriptionDialog ui_{};
    std::string description_;
    std::string program_;
    std::deque<ButtonMarker> waiting_;
};

} // namespace

void showDescription(std::string_view payload, Narration narration, std::deque<ButtonMarker> waiting)
{
    // Has to be taken before showModeless fills the pointer. With Narration::OnOpening, the call
    // that opens the dialog speaks, and a later one that finds it open doesn't.
    const bool opening = !dialogs().description;
    if (opening)
        showModeless(dialogs().description, new DescriptionDialog);
    // The cast relies on dialogs().description holding nothing but a DescriptionDialog.
    static_cast<DescriptionDialog&>(*dialogs().description)
        .present(payload, opening || narration == Narration::Spoken, std::move(waiting));
}

void closeDescription()
{
    if (dialogs().description)
        dialogs().description->close();
}

} // namespace tavrik
