/*
 * Finds the passages of a document by scanning its text, and turns them into buttons and back.
 * Collapsing hands the flat text from the tag through the bar to `insertPassage`; expanding splits
 * a payload into text and inner buttons and inserts them in the button's place. Passages are not
 * kept between calls: each operation scans afresh, and the positions it finds hold only until the
 * document is edited. Changes to several at once therefore run from the end, inside one undo step.
 */
#include "documents/passages.h"

#include "documents/flat_text.h"
#include "documents/rich_content.h"
#include "elements/messages.h"
#include "platform/text.h"
#include "shell/qt_text.h"

#include <algorithm>

namespace tavrik {

namespace {

constexpr QStringView tagOpening = u"§[";
constexpr QChar passageEnd = u'¦';
constexpr int longestName = 64;

// Positions count characters from the start of the document; `start` is that of the section sign.
struct Passage {
    std::string name;
    int start;
    std::optional<int> end; ///< behind the bar; none when the bar is missing
};

std::vector<Passage> findPassages(const Document& document)
{
    // The raw text has one character for each position.
    const QString text = document.toRawText();
    std::vector<Passage> passages;
    // The tags come in order, so each bar is looked for once: tags without one would each search to the end.
    qsizetype bar = -1;
    bool barsLeft = true;
    for (qsizetype tag = 0; (tag = text.indexOf(tagOpening, tag)) >= 0; ++tag) {
        // The name ends at the first closing bracket; without one in reach, the next 64 characters
        // are the name.
        const QString name = text.mid(tag + tagOpening.size(), longestName).section(u']', 0, 0);
        // A bar behind the tag serves again, so nested tags share one: in `§[a]§[b]x¦` both
        // passages end at 10.
        if (barsLeft && bar < tag) {
            bar = text.indexOf(passageEnd, tag);
            barsLeft = bar >= 0;
        }
        passages.push_back({name.toStdString(), int(tag), barsLeft ? std::optional(int(bar) + 1) : std::nullopt});
    }
    return passages;
}

void collapse(Document& document, const Passage& passage)
{
    // A tag without a bar has no known end, so it stays as text.
    if (!passage.end)
        return;
    const QTextCursor place = document.range(passage.start, *passage.end);
    insertPassage(place, flatText(place), passage.name);
}

} // namespace

std::string MarkerEntry::line() const
{
    return fmt::format("{}\t{}", kind ? buttonKindName(*kind) : "Passage", name);
}

std::vector<MarkerEntry> listMarkers(MarkerDoc which)
{
    const Document& document = markerDocument(which);
    std::vector<MarkerEntry> entries;
    for (const DocButton& button : docButtons(document)) {
        const std::string_view key = firstCharacters(button.marker->key, ButtonMarker::keyLength);
        entries.push_back({std::string(key), button.marker->kind, button.place});
    }
    // A passage without a bar gets an empty range at its tag.
    for (const Passage& passage : findPassages(document))
        entries.push_back({passage.name, {}, document.range(passage.start, passage.end.value_or(passage.start))});
    std::ranges::sort(entries, {}, [](const MarkerEntry& entry) { return entry.place.selectionStart(); });
    return entries;
}

bool hasPassage(MarkerDoc which, std::string_view name)
{
    const Document& document = markerDocument(which);
    const std::vector<DocButton> buttons = docButtons(document);
    const std::vector<Passage> passages = findPassages(document);
    return std::ranges::any_of(passages, [&](const Passage& passage) { return passage.name == name; }) ||
           std::ranges::any_of(buttons, [&](const DocButton& button) {
               // A button compares eight characters of the name, an expanded passage all of it.
               return button.marker->kind == ButtonKind::Collapsed && button.marker->hasKey(name);
           });
}

void encapsulatePassage(MarkerDoc which, std::string_view name)
{
    Document& document = markerDocument(which);
    QTextCursor cursor = document.selection();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QString tag = tagOpening.toString() + toQString(name) + u']';
    cursor.beginEditBlock();
    // The bar goes in first: the tag, put in earlier, would move `end`.
    cursor.setPosition(end);
    cursor.insertText(passageEnd);
    cursor.setPosition(start);
    cursor.insertText(tag);
    cursor.endEditBlock();
    // The words stay selected without the marks, so that typing over them keeps the passage.
    document.select(start + int(tag.size()), end + int(tag.size()));
}

void collapsePassageAt(MarkerDoc which, int tagPosition)
{
    Document& document = markerDocument(which);
    for (const Passage& passage : findPassages(document)) {
        if (passage.start == tagPosition)
            collapse(document, passage);
    }
}

void collapsePassage(MarkerDoc which, std::string_view name)
{
    Document& document = markerDocument(which);
    std::vector<Passage> chosen;
    for (const Passage& passage : findPassages(document)) {
        // A missing end makes this comparison false, so a passage without a bar encloses none of
        // the following. With an empty name only outermost passages are chosen, as the inner ones
        // go into their payload.
        const bool insidePrevious = !chosen.empty() && passage.start < chosen.back().end;
        if (!insidePrevious && (name.empty() || (passage.name == name && chosen.empty())))
            chosen.push_back(passage);
    }
    QTextCursor undoStep(&document);
    undoStep.beginEditBlock();
    // From the end, so that the positions of the others hold.
    std::for_each(chosen.rbegin(), chosen.rend(), [&](const Passage& passage) { collapse(document, passage); });
    undoStep.endEditBlock();
}

void expandMarker(const DocButton& button)
{
    // An earlier edit may have removed the button since it was listed.
    if (!button.exists() || button.marker->kind != ButtonKind::Collapsed)
        return;
    auto pieces = splitMarkedText(button.marker->payload());
    // A payload without pieces leaves the button where it is.
    if (pieces.empty())
        return;
    QTextCursor cursor = button.document().range(button.markPos(), button.markPos() + 1);
    // Read before the pieces replace the button, whose format would be gone by then.
    const QTextCharFormat format = textFormatOf(cursor.charFormat());
    cursor.beginEditBlock();
    for (auto& piece : pieces) {
        if (const auto* text = std::get_if<std::string>(&piece))
            insertLines(cursor, toQString(*text), format, Break::Paragraph);
        else
            restoreMarker(cursor, std::get<ButtonMarker>(std::move(piece)));
    }
    cursor.endEditBlock();
}

void expandMarker(std::string_view key, MarkerDoc which)
{
    if (key.empty()) {
        printOut("!Debug: missing index tag!\n");
        return;
    }
    const std::vector<DocButton> buttons = docButtons(markerDocument(which));
    const auto found =
        std::ranges::find_if(buttons, [&](const DocButton& button) { return button.marker->hasKey(key); });
    if (found != buttons.end())
        expandMarker(*found);
}

void expandAllMarkers(MarkerDoc which)
{
    Document& document = markerDocument(which);
    const std::vector<DocButton> buttons = docButtons(document);
    QTextCursor undoStep(&document);
    undoStep.beginEditBlock();
    // Buttons that come out of a payload are not in the list, so inner passages stay collapsed.
    std::for_each(buttons.rbegin(), buttons.rend(), [](const DocButton& button) { expandMarker(button); });
    undoStep.endEditBlock();
}

} // namespace tavrik
