#include "documents/view/speech.h"

#include "documents/marker.h"
#include "elements/messages.h"
#include "platform/text.h"
#include "shell/qt_text.h"

#include <QApplication>
#include <QPointer>
#include <QTextToSpeech>
#include <QTimer>

#include <algorithm>

namespace tavrik {

namespace {

constexpr std::size_t longestSpokenText = 4000;

/// Made on first use, since loading an engine takes time. Null when there is none that works.
QTextToSpeech* voice()
{
    static QPointer<QTextToSpeech> speech;
    if (!speech && !QTextToSpeech::availableEngines().isEmpty()) {
        speech = new QTextToSpeech;
        qAddPostRoutine([] { delete speech; });
    }
    return speech && speech->state() != QTextToSpeech::Error ? speech.data() : nullptr;
}

void say(QTextToSpeech& speech, std::string_view text)
{
    // The voices know ASCII only. A line end becomes a blank, so that it does not join two words.
    std::string spoken(text);
    std::erase_if(spoken, [](unsigned char c) { return c > '~'; });
    std::ranges::replace_if(
        spoken, [](char c) { return c < ' '; }, ' ');
    speech.stop();
    speech.say(toQString(spoken));
}

} // namespace

bool vocalize(std::string_view text)
{
    if (contains(text, trimRight(ButtonMarker::markText, ","))) {
        printOut("!Must not include a button, hidden or visible, in the selection to be vocalize.\n");
        return false;
    }
    if (text.size() > longestSpokenText) {
        printOut("!The selection is too long to vocalize. Must be less than 4000 characters.\n");
        return false;
    }
    QTextToSpeech* speech = voice();
    if (!speech) {
        printOut("!No voice can read the text: Qt finds no text-to-speech engine that works.\n");
        return false;
    }
    say(*speech, text);
    return true;
}

void speakAndWait(std::string_view text)
{
    QTextToSpeech* speech = voice();
    if (!speech)
        return;
    say(*speech, text);

    // An engine without a sound device never reports that it has begun.
    constexpr std::chrono::seconds patience{2};
    QEventLoop loop;
    const auto endUnlessSpeaking = [&] {
        if (speech->state() != QTextToSpeech::Speaking)
            loop.quit();
    };
    QObject::connect(speech, &QTextToSpeech::stateChanged, &loop, endUnlessSpeaking);
    QTimer::singleShot(patience, &loop, endUnlessSpeaking);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace tavrik
