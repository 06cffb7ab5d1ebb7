#pragma once

#include "elements/element.h"
#include "shell/geometry.h"
#include "shell/hit_zone.h"

#include <optional>
#include <vector>

namespace tavrik {

// What the mouse can point at in the current panel, as the last layout placed it.

constexpr int panelBannerHeight = 24;
constexpr int stripSlotWidth = 26;

/// The buttons to the right of a row, in their order, each named by the bit that asks for it.
std::vector<Behaviour> stripButtons(int row);

/// The left edge of a row's strip slot, counted from 0.
int stripSlotLeft(int row, int slot);

/// The slot that a zone stands for, if it is one of the strip.
constexpr int stripSlotOf(HitZone zone)
{
    return static_cast<int>(zone) - static_cast<int>(HitZone::FirstStripButton);
}

/// The strip button of a row that a zone stands for.
std::optional<Behaviour> stripButtonIn(int row, HitZone zone);

struct PanelHit {
    int row = 0; ///< 0 for empty space.
    HitZone zone = HitZone::Text;
    int frame = 0; ///< The inline frame that holds the point, 0 for none.
};

PanelHit panelHitAt(Point point);

/// The first row of the toolbar that goes with a row: 0 unless it is a shown Operator that has a program and wants one.
int toolbarOf(int row);

/// One past the last button of a toolbar.
int toolbarEnd(int toolbar);

/// Moves a toolbar and its buttons to a point of the view.
void placeToolbar(int toolbar, Point origin);

/// The button at a point of the toolbar of the selected Operator's toolbar, as that was last drawn; 0 for none.
int toolbarButtonAt(Point point, int selected);

} // namespace tavrik
