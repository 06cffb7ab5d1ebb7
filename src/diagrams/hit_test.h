#pragma once

#include "shell/hit_zone.h"

#include <vector>

namespace tavrik {

struct Interaction;

enum class HitKind {
    Nothing,
    Button, ///< A scroll button or a wiring button; the row says which.
    Element,
    ResizeHandle,
    GroupMember, ///< An element within a group box of an open panel.
    ViewportMarker,
    PaletteEntry,
    FoldBox,
};

/// What lies under a point of the diagram canvas.
struct HitCode {
    HitKind kind = HitKind::Nothing;
    int row = 0;

    bool operator==(const HitCode&) const = default;
};

/// Tests a point against what the last paint drew, and sets the interaction's `hitZone`.
HitCode hitTest(Interaction& interaction, int x, int y);

/// The frames of the panels that are open on the canvas, the frontmost last.
std::vector<int> openFrames();

/// The topmost element at a point among the open panels whose group boxes cover it; 0 for none.
int groupMemberAt(int x, int y);

} // namespace tavrik
