#pragma once

#include "shell/hit_zone.h"
#include "shell/panel_view_state.h"

#include <string>

namespace tavrik {

class Painter;

/// What the mouse rests on within the selected element.
struct PanelPointer {
    HitZone zone = HitZone::Text;
    int toolbarButton = 0;
    std::string toolbarTip{};

    bool operator==(const PanelPointer&) const = default;
};

/// The tooltip of a toolbar button. It may ask Python.
std::string toolbarTip(int button);

/// Draws the notes of the selected element's last run, or the tooltip of what the mouse rests on.
void drawPanelTips(Painter& painter, const PanelPointer& pointer, int selected);

/// Marks the element that Python is asking about, while the description dialog is open.
void drawAttentionMark(Painter& painter, const PanelQuestion& question);

} // namespace tavrik
