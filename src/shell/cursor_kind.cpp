/*
 * Tracks a current and a saved cursor kind for each window family, and passes the result of each
 * request to the show callback if one is installed.
 */
#include "shell/cursor_kind.h"

#include "shell/shell.h"

#include <utility>

namespace tavrik {

void CursorKinds::set(CursorKind kind, CursorFamily family)
{
    FamilyCursor& cursor = of(family);
    // A second Busy must not overwrite the saved kind: Cross, Busy, Busy, Restore ends at Cross,
    // and a further Restore gives Default.
    if (kind == CursorKind::Busy && cursor.current != CursorKind::Busy)
        cursor.saved = cursor.current;
    cursor.current = kind == CursorKind::Restore ? std::exchange(cursor.saved, CursorKind::Default) : kind;
    if (show)
        show(family, cursor.current);
}

void setCursorKind(CursorKind kind, CursorFamily family)
{
    shell().frameState().cursors.set(kind, family);
}

CursorKind cursorKind(CursorFamily family)
{
    return shell().frameState().cursors.current(family);
}

} // namespace tavrik
