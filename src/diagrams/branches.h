#pragma once

#include <string_view>

namespace tavrik {

struct Interaction;

/// Unhides `row`, its group parents below the level of `top`, and the deeper elements that follow it.
void unhideBranch(int top, int row);

/// Folds the branch after an element, or unfolds it, and shows the result.
void toggleFold(Interaction& interaction, int row);

/// Deselects the elements of a row's rule, or with 0 those of the whole level.
void clearMarks(int row = 0);

/// The first element of the current level, from the document rows on, whose label is the name, whole and with its
/// case; 0 when there is none. An empty name finds the first element without a label.
int findElementByName(std::string_view name);

/// Whether a row stands in a Petri net.
bool inPetriNet(int row);

/// Whether a row is a frame or one of its controls, and these show at their physical size.
bool isPhysicalFrame(int row);

/// Scrolls the diagram to the next element that a search has marked, wrapping round at the end.
void showNextFoundElement(int& markCursor);

} // namespace tavrik
