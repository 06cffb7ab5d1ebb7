#pragma once

#include "elements/documents.h"

// Each of these brings a view to the front, presses its toolbar button, focuses it and makes it the active view.

#include "shell/view_kind.h"

#include <string>

namespace tavrik {

/// For Pane::Diagram, the user's diagram that was shown last.
void showPane(Pane pane);

/// The document of a slot, under the diagram tabs.
void showDocument(DocSlotId slot);

void showDiagramView(DiagramView view);

/// Whichever of Report, Guide and Trace, and of Mimic, Depend, Maps and Policy, was shown last.
void showLastSideDocument();
void showLastDiagramView();

/// Shows the Guide and executes an SIO package in it.
void runPackage(const std::string& path);

} // namespace tavrik
