#pragma once

#include "elements/element.h"

#include <array>
#include <deque>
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
    NodeId node = 0;
    int undoId = 0; ///< the node's line carries it too, which shows that the node is still the one edited
    std::string lineBefore;
    std::string lineAfter;
};

/// The undo history of one document or sheet. It is a value: move it into its slot while another one is live.
struct EditJournal {
    std::deque<std::variant<WordJournal, TextEdit>> records;
    size_t position = 0; ///< the records before it can be undone, the others redone

    bool canUndo() const { return position > 0; }
    bool canRedo() const { return position < records.size(); }
};

enum class JournalArea { Sheet, Document };

/// The live journals: the current sheet's and the current document's.
inline EditJournal sheetJournal;
inline EditJournal documentJournal;
/// Which of the two takes new records, Undo and Redo.
inline JournalArea journalArea = JournalArea::Document;
/// Grows with every step of the document journal that is recorded, undone or redone, so that what is built from a
/// document's tree can tell that it is out of date.
inline unsigned documentSteps = 0;

inline EditJournal& editJournal()
{
    return journalArea == JournalArea::Sheet ? sheetJournal : documentJournal;
}

/// Everything journalled while a bracket lives is one undo step. Brackets may nest; the outermost makes the record.
/// Nothing here touches a menu: whoever edits refreshes Undo and Redo from editJournal() afterwards.
class UndoBracket {
public:
    UndoBracket();
    ~UndoBracket();
    UndoBracket(const UndoBracket&) = delete;
    UndoBracket& operator=(const UndoBracket&) = delete;
};

bool undoOpen();
/// Empties both live journals and forgets the undo ids in use.
void resetJournals();

// Writes that go into the open bracket; outside one they just write.

void setWordUndo(Word index, Word value);
void setLabelUndo(NodeId node, int label);
void setFlagsUndo(NodeId node, Flags<ElemFlag> flags);
/// Sets the label of a row and of its node.
void setElemLabelUndo(int row, int label);
/// Replaces a node's whole line.
void setLineUndo(NodeId node, std::string_view line);

/// Records that the id or cp of a node, whose line was `lineBefore`, has just been rewritten. Returns the undo id.
int recordTextUndo(NodeId node, std::string_view lineBefore);

/// Ends an in-place edit as one undo step: the plain text becomes the title of the row and of its node or, for a
/// list row, the item that the row was loaded with. False when that changes nothing.
bool commitTitle(int row, std::string_view plain);

/// Tells the journal of an undo id found in a line, so that it is not given to another node.
void noteUndoId(int id);
/// The undo id in a node's line; a node that has none gets one.
int assignUndoId(NodeId node);

/// False when there is nothing to undo or redo. The caller expands the document again.
bool undoEdit();
bool redoEdit();

} // namespace tavrik
