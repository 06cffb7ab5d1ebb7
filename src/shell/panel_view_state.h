#pragma once

#include "elements/types.h"
#include "shell/geometry.h"

#include <cstdint>
#include <string>

namespace tavrik {

/// What the panel view has selected, and what the mouse holds down in it.
struct PanelSelection {
    int element = 0;    ///< The selected panel element. It follows the mouse, and every run acts on it.
    int pressed = 0;    ///< The frame item under the pressed mouse button.
    ElementRow hovered; ///< The element under the mouse, as the view last showed it.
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

enum class WaitState { Refused = -1, None = 0, Waiting = 1 };

/// The Mimic chain that runs through the panels of a diagram, and an automaton run suspended at a panel that it
/// opened.
struct ChainRun {
    /// The next node of the running Mimic chain; none when none runs. While it is set, panels open in the tab "Mimic".
    NodeId next = noNode;
    /// The node of the current Mimic or automaton step, which the diagram highlights, or none.
    NodeId mark = noNode;
    /// The tree that holds the running chain.
    std::uint64_t tree = 0;
    /// Whether an automaton run is suspended at a panel.
    WaitState automaton = WaitState::None;
};

/// What the panel view shows and holds beyond the rows of its panel.
struct PanelViewState {
    /// The width of the view, at which labels wrap; 0 until it has been shown. The diagram's labels keep to the width
    /// at its last layout (`CanvasGeometry::laidOutViewWidth`), or they would outgrow their boxes.
    int width = 0;
    PanelSelection selection;
    SeriesList series;
    PanelQuestion question;
    ChainRun chain;

    /// A click that runs something, or a return to the view, ends the list mode and the question of what ran before.
    void endAsking()
    {
        series.listing = false;
        question.row = 0;
    }
};

} // namespace tavrik
