#include "shell/cursor_kind.h"

#include <array>
#include <utility>

namespace tavrik {
namespace {

struct FamilyCursor {
    CursorKind current = CursorKind::Default;
    CursorKind saved = CursorKind::Default;
};

FamilyCursor& cursorOf(CursorFamily family)
{
    static std::array<FamilyCursor, 3> cursors;
    return cursors.at(static_cast<std::size_t>(family));
}

} // namespace

void setCursorKind(CursorKind kind, CursorFamily family)
{
    FamilyCursor& cursor = cursorOf(family);
    if (kind == CursorKind::Busy && cursor.current != CursorKind::Busy)
        cursor.saved = cursor.current;
    cursor.current = kind == CursorKind::Restore ? std::exchange(cursor.saved, CursorKind::Default) : kind;
    if (cursorKindChanged)
        cursorKindChanged(family, cursor.current);
}

CursorKind cursorKind(CursorFamily family)
{
    return cursorOf(family).current;
}

} // namespace tavrik
