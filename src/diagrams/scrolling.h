#pragma once

/// The ways of scrolling a diagram, and the viewport marker. The caller repaints.
namespace tavrik {

struct Interaction;
struct ThumbDrag;

/// Lets the document follow the mouse since the press.
void dragBackground(const Interaction& interaction);

void scrollDiagramByNotches(int notches);

/// Whether a row is one of the buttons "Top", "Up", "Down" and "End".
bool isScrollButton(int row);
void pressScrollButton(int row);

/// Shows the marker at its full size, as the view's share of the document.
void showWholeMarker();
void grabMarker(ThumbDrag& thumb);
/// Lets the grabbed marker follow the mouse.
void followMarkerDrag(const Interaction& interaction);
void scrollDiagramToMarker();
/// Lets go of the marker and shrinks it again. False when it was at rest already.
bool restMarker(ThumbDrag& thumb);

} // namespace tavrik
