#pragma once

// What the frame knows of the views it shows, which the views and operations below it read through the shell.

#include "shell/cursor_kind.h"
#include "shell/flag_words.h"
#include "shell/geometry.h"
#include "shell/view_kind.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QMenu;
class QMenuBar;

namespace tavrik {

/// The editor number of the Formula window; the Pads are 0 to 3.
inline constexpr int formulaEditor = padCount;

/// The background of the documents that are not the active view.
inline constexpr Color inactiveBkColor = 0xF4F4F4;

/// The version as the caption shows it and as the settings store it.
inline constexpr std::string_view versionText = "3.0.2.22";
inline constexpr std::uint32_t versionWord = 0x20302022;

/// The lowest bit of the "typepad" number lets "$" open the placeholder list even while the Description dialog is
/// open.
inline constexpr int typeModePlaceholders = 0x1;

/// The view of the left column that was shown last, to go back to when the Formula window has stored its text.
struct LastTool {
    std::string name; ///< "Pad" or "Formula" with its editor, or "Panel" with its panel
    int editor = 0;
    int panel = 0;
};

/// What the Find dialog read last, which the next one starts from, over whichever document it opens.
struct FindMemory {
    QString text;
    QString replacement;
    bool matchCase = false;
    bool wholeWord = false;
};

/// The menus of the venues in the frame's menu bar, before its HELP menu.
struct VenueMenuState {
    QPointer<QMenuBar> bar; ///< the frame's, set as the frame makes it
    std::vector<QPointer<QMenu>> menus;
    /// The document step at which the menus were built, so that they are built again only after an edit.
    unsigned builtAtStep = 0;
};

/// The frame's state of its views. The frame owns one, and a test's shell its own; the rooms below reach it as
/// `shell().frameState()`.
struct FrameState {
    /// The view whose FILE menu is shown.
    ViewKind viewKind = ViewKind::None;

    /// What the diagram canvas shows.
    Flags<CanvasFlag> canvasFlags;
    /// How the views paint now, and which is active.
    Flags<ViewFlag> viewFlags{ViewFlag::ScreenLayout, ViewFlag::Overlays};

    CursorKinds cursors;

    /// The active editor: 0 to 3 a Pad, 4 the Formula window. It chooses the interpreter, and which entry of
    /// padFileName the caption shows and the loaders set.
    int activeEditor = 0;

    /// The vista, 0 to 3, whose pane layout is in use.
    int activeVista = 0;

    /// The palette group of the current diagram: "Markup", "Markov", "Panel", "Policy", "Mimic", "PetriNet" or
    /// "Grammar".
    std::string diagramKind = "Markup";
    /// What the caption calls the current diagram.
    std::string_view diagramTitle = "Diagram";

    LastTool lastTool;

    /// What the caption shows for the Depend view.
    std::string dependTitle;

    VenueMenuState venueMenus;

    /// The view for which the FILE menu was built last. Emptying it makes the next setFileMenu rebuild.
    std::string fileMenuView;
    /// The editor for which the FILE menu of the Pad view was built.
    int fileMenuEditor = 0;

    /// The document of the right column, and the fixed view of the diagram canvas, that were shown last.
    Pane lastSideDocument = Pane::Report;
    /// The one of the documents that carry buttons that was loaded or shown last.
    MarkerDoc markerDoc = MarkerDoc::Report;
    DiagramView lastDiagramView = DiagramView::Mimic;

    /// The number of the last "typepad" gen word.
    int typeMode = 0;

    FindMemory lastFind;

    /// False until the deferred start-up has reached the Python link. Until then the toolbars and the document menus
    /// hold back what needs Python.
    bool startupDone = false;
};

} // namespace tavrik
