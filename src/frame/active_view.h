#pragma once

// The active view decides the FILE menu, the caption, the toolbar's context buttons and where commands go.

#include "shell/view_kind.h"

#include <optional>
#include <string_view>

namespace tavrik {

/// Makes the named view the active one. A name that is no view's stands for the dataset view in sheet mode and for the
/// diagram view otherwise. False when the view was active already, so that only the caption and the tabs were renewed.
bool setFileMenu(std::string_view name, bool force = false);

/// Shows again, in the caption, the file of the active view, which a load or a save may have changed.
void renewCaption();

/// Makes a pane that is in sight the active view, as a click into it does.
void activatePane(Pane pane);

/// The document window of the active view; nothing for the panel view and the canvases.
std::optional<Pane> activeDocumentPane();

/// The active view's name as its caption gives it, for messages.
std::string_view activeViewName();

/// Whether the active view has what its context buttons act on.
bool activeViewCanRun();

/// Whether the current diagram defines a panel, and so can be simulated.
bool isPanelDiagram();

} // namespace tavrik
