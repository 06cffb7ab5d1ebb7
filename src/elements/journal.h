#pragma once

#include "elements/element.h"

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavrik {

/// One journalled change of the node store.
struct WordChange {
    enum class Target { StoreWord, NodeLabel, NodeFlags, NodeLine };
    Target target = Target::StoreWord;
    Word address = 0; ///< a word index, or the node whose label, flags or line changed
    Word before = 0;
    Word after = 0;
};

/// The changes of one tree edit, oldest first.
using WordJournal = std::vector<WordChange>;

/// An edit of a node's title or of one of its cells.
struct TextEdit {
    NodeId node = noNode;
    int undoId = 0; ///< the node's line carries it too, which shows that the node is still the one edited
    std::string lineBefore;
    std::string lineAfter;
};

/// The undo history of one document or sheet, a member of its slot.
struct EditJournal {
    std::deque<std::variant<WordJournal, TextEdit>> records;
    size_t position = 0;            ///< the records before it can be undone, the others redone
    bool stepsDocumentCount = true; ///< whether its steps count in `documentSteps`: a sheet's do not
    /// The position at which what it follows was last loaded or saved; none once the steps back to it are gone.
    std::optional<size_t> savedPosition = 0;

    bool canUndo() const { return position > 0; }
    bool canRedo() const { return position < records.size(); }
    /// Whether undoing and redoing have come back to what was last loaded or saved.
    bool isAtSaved() const { return savedPosition == position; }
    void markSaved() { savedPosition = position; }
    /// Forgets the history, but not what kind of history it is; what it follows counts as unchanged.
    void clear()
    {
        records.clear();
        position = 0;
        savedPosition = 0;
    }
};

/// A journal that holds a sheet's history.
inline EditJournal sheetHistory()
{
    return EditJournal{.stepsDocumentCount = false};
}

/// Grows with every step of a document's journal that is recorded, undone or redone, so that what is built from a
/// document's tree can tell that it is out of date.
inline unsigned documentSteps = 0;

/// Everything journalled while a bracket lives is one undo step, which the outermost bracket records into the journal
/// that it names; a null journal keeps no history of the step. Brackets may nest. Nothing here touches a menu: whoever
/// edits refreshes Undo and Redo from the journal afterwards.
class UndoBracket {
public:
    explicit UndoBracket(EditJournal* journal);
    ~UndoBracket();
    UndoBracket(const UndoBracket&) = delete;
    UndoBracket& operator=(const UndoBracket&) = delete;
};

bool undoOpen();
/// Forgets the undo ids in use.
void resetUndoIds();

// Writes that go into the open bracket; outside one they just write.

void setWordUndo(Word index, Word value);
void setLabelUndo(NodeId node, int label);
void setFlagsUndo(NodeId node, Flags<ElemFlag> flags);
/// Sets the label of a row and of its node.
void setElemLabelUndo(int row, int label);
/// Replaces a node's whole line.
void setLineUndo(NodeId node, std::string_view line);

/// Records into `journal` that the id or cp of a node, whose line was `lineBefore`, has just been rewritten. Returns
/// the undo id.
int recordTextUndo(EditJournal* journal, NodeId node, std::string_view lineBefore);

/// Ends an in-place edit as one undo step: the plain text becomes the title of the row and of its node or, for a
/// list row, the item that the row was loaded with. False when that changes nothing.
bool commitTitle(EditJournal* journal, int row, std::string_view plain);

/// Tells the journal of an undo id found in a line, so that it is not given to another node.
void noteUndoId(int id);
/// The undo id in a node's line; a node that has none gets one.
int assignUndoId(NodeId node);

/// Steps a journal back or on. False when there is nothing to undo or redo. The caller expands the document again.
bool undoEdit(EditJournal* journal);
bool redoEdit(EditJournal* journal);

} // namespace tavrik
