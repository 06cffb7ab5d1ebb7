#pragma once

// What the frame keeps and the other subsystems read. The values that only the settings carry are in settings.h.

#include "shell/geometry.h"
#include "shell/view_kind.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrik {

/// The editor number of the Formula window; the Pads are 0 to 3.
inline constexpr int formulaEditor = padCount;

/// The active editor: 0 to 3 a Pad, 4 the Formula window. It also chooses the interpreter.
inline int activeEditorNumber = 0;

/// The editor whose entry of padFileName the caption shows and the loaders set.
inline int padFileSlot = 0;

/// The vista, 0 to 3, whose pane layout is in use.
inline int activeVista = 0;

/// The file that each editor shows.
inline std::array<std::string, padCount + 1> padFileName;

/// The language of each Pad; "SQL" selects the SQL mode.
inline std::array<std::string, padCount> padLang;
inline constexpr std::string_view sqlLanguage = "SQL";

inline bool isSqlPad(int editor)
{
    return editor >= 0 && editor < padCount && padLang.at(editor) == sqlLanguage;
}

/// What the caption shows for the Depend view.
inline std::string szDependTitle;

/// The view for which the FILE menu was built last. Emptying it makes the next setFileMenu rebuild.
inline std::string szViewName;

/// The view of the left column that was shown last: "Pad" or "Formula" with its editor, or "Panel" with its panel.
inline std::string lastToolName;
inline int lastToolIndex = 0;
inline int lastToolPanel = 0;

/// The palette group of the current diagram: "Markup", "Markov", "Panel", "Policy", "Mimic", "PetriNet" or "Grammar".
inline std::string diagramKind = "Markup";

/// The background of the documents that are not the active view.
inline constexpr Color inactiveBkColor = 0xF4F4F4;

/// The version as the caption shows it and as the settings store it.
inline constexpr std::string_view versionText = "3.0.2.22";
inline constexpr std::uint32_t versionWord = 0x20302022;

/// The number of the last "typepad" gen word. Its lowest bit lets "$" open the placeholder list even while the
/// Description dialog is open.
inline int typeMode = 0;
inline constexpr int typeModePlaceholders = 0x1;

/// False until the deferred start-up has reached the Python link.
inline bool startupDone = false;

} // namespace tavrik
