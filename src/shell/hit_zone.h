#pragma once

namespace tavrik {

/// The part of an element that the last click or mouse move fell on. The panel view adds the slots of an element's
/// button strip, which count up from `FirstStripButton`.
enum class HitZone {
    Text = 0,
    FirstStripButton = 3,
    WireHandle = 149, ///< Just right of the hovered element.
    TitleIcon = 153,  ///< The icon at the left of the box. A program run from here writes to the Report.
};

} // namespace tavrik
