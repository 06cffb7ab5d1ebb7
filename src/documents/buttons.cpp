/*
 * Finds, inserts and replaces buttons, each an embedded record behind one object replacement
 * character of the text. A lookup turns a position into a handle: a cursor on that character plus
 * the address of the record's marker. Insertions and rewrites pair a marker with a picture and go
 * through one helper, so a rewrite puts in a new record and its handle has to be looked up again.
 */
#include "documents/buttons.h"

#include "documents/button_payloads.h"
#include "documents/button_pictures.h"
#include "documents/embedded.h"
#include "elements/messages.h"
#include "shell/shell.h"
#include "shell/view_kind.h"

#include <QTextBlock>

namespace tavrik {

namespace {

bool writersAreOff()
{
    return shownView() == ViewKind::Trace;
}

void insertButton(QTextCursor& cursor, ButtonMarker marker, const QImage& picture, QSizeF size = {})
{
    Embedded record;
    record.marker = std::move(marker);
    record.picture = picture;
    record.size = size;
    insertEmbedded(cursor, embed(std::move(record)));
}

} // namespace

bool DocButton::exists() const
{
    // Deleting the character collapses the cursor, so an empty selection means the button is gone.
    // Markers are compared by address: a replacement with equal content still counts as another
    // button.
    const Embedded* record = place.hasSelection() ? embeddedAt(document(), markPos()) : nullptr;
    return record && record->marker && &*record->marker == marker;
}

std::optional<DocButton> buttonAt(const Document& document, int position)
{
    const Embedded* record = embeddedAt(document, position);
    if (!record || !record->marker)
        return std::nullopt;
    return DocButton{document.range(position, position + 1), &*record->marker};
}

std::vector<DocButton> docButtons(const Document& document)
{
    std::vector<DocButton> buttons;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // In a block at position 100 holding "ab", a button and "c", `at` is 2 and the button is
        // looked up at 102. Pictures share this character but carry no marker, so `buttonAt`
        // passes them over.
        for (qsizetype at = 0; (at = text.indexOf(QChar::ObjectReplacementCharacter, at)) >= 0; ++at) {
            if (auto button = buttonAt(document, block.position() + int(at)))
                buttons.push_back(std::move(*button));
        }
    }
    return buttons;
}

void restoreMarker(QTextCursor& cursor, ButtonMarker marker)
{
    // Drawn before the marker is moved from, since the picture needs its caption.
    const QImage picture = buttonPicture(marker.kind, marker.caption);
    insertButton(cursor, std::move(marker), picture);
}

void insertMarker(Document& document, std::string_view payload, std::string_view caption, std::string_view key,
                  ButtonKind kind)
{
    if (writersAreOff())
        return;
    QTextCursor cursor = document.selection();
    restoreMarker(cursor, ButtonMarker::make(payload, caption, key, kind));
    document.select(cursor);
    if (kindHasStop(kind))
        document.announceButton();
    else if (kind != ButtonKind::Series)
        printOutf("!Unassigned:  %d\n", static_cast<int>(kind));
}

void insertPassage(QTextCursor range, std::string_view passage, std::string_view name)
{
    if (!writersAreOff())
        insertButton(range, ButtonMarker::make(passage, name, name, ButtonKind::Collapsed), passagePicture(name));
}

void rewriteMarker(DocButton& button, std::string_view payload, std::string_view caption)
{
    if (writersAreOff())
        return;
    Document& document = button.document();
    // Taken before the insertion, which replaces one character by one, so the new button is found
    // at the same position.
    const int position = button.markPos();
    const Embedded& old = *embeddedAt(document, position);
    QTextCursor cursor = document.range(position, position + 1);
    insertButton(cursor, ButtonMarker::make(payload, caption, {}, button.marker->kind), old.picture, old.size);
    button = *buttonAt(document, position);
    document.announceButton();
}

void execSetButton()
{
    // `rewriteMarker` dereferences the record unchecked, so a stale handle must stop here.
    if (!curButton || !curButton->exists()) {
        printOut("!The button being edited is no longer in the document.\n");
        return;
    }
    if (const auto edited = editedButtonContent(*curButton->marker))
        rewriteMarker(*curButton, edited->payload, edited->caption);
}

} // namespace tavrik
