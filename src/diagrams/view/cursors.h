#pragma once

#include "shell/cursor_kind.h"

namespace tavrik {

/// Gives the windows of a family the cursor of a kind.
void showCursorKind(CursorFamily family, CursorKind kind);

/// Spans one mouse move. The canvas cursor falls back to the arrow unless the move sets another, and only the final
/// kind is shown, so that it does not flicker.
class CursorUpdate {
public:
    CursorUpdate();
    ~CursorUpdate();
    CursorUpdate(const CursorUpdate&) = delete;
    CursorUpdate& operator=(const CursorUpdate&) = delete;

private:
    decltype(CursorKinds::show) show_;
    CursorKind before_;
};

} // namespace tavrik
