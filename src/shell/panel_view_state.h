#pragma once

#include "shell/geometry.h"

#include <string>

namespace tavrik {

/// What the panel view has selected, and what the mouse holds down in it.
struct PanelSelection {
    int element = 0; ///< The selected panel element. It follows the mouse, and every run acts on it.
    int pressed = 0; ///< The frame item under the pressed mouse button.
    int hovered = 0; ///< The element under the mouse, as the view last showed it.
};

/// The list of the SERIES sheet's first two columns at the panel's right edge.
struct SeriesList {
    int top = -1;         ///< first shown row; negative while the list is hidden
    bool listing = false; ///< the run was started to list its result there, which Python asks as "trlist"
    Rect shown{};         ///< where it was drawn last
    int rowsThatFit = 0;  ///< how many rows the view had room for then
};

/// The element that Python asks about while the Description dialog is open, and what the "comment" word said of it.
struct PanelQuestion {
    int row = 0;
    std::string comment;
};

/// What the panel view shows and holds beyond the rows of its panel.
struct PanelViewState {
    /// The width of the view, at which labels wrap; 0 until it has been shown. The diagram's labels keep to the width
    /// at its last layout (`CanvasGeometry::laidOutViewWidth`), or they would outgrow their boxes.
    int width = 0;
    PanelSelection selection;
    SeriesList series;
    PanelQuestion question;

    /// A click that runs something, or a return to the view, ends the list mode and the question of what ran before.
    void endAsking()
    {
        series.listing = false;
        question.row = 0;
    }
};

} // namespace tavrik
