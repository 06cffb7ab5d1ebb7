#pragma once

#include "shell/edit_buffer.h"
#include "shell/geometry.h"

#include <optional>
#include <string>
#include <string_view>

/// Starting and ending the in-place edit of an element's label or a sheet's cell.
namespace tavrik {

/// Opens a row for editing, with the caret under the mouse. An edit that is open is committed first.
void beginElementEdit(int row);

/// Returns false when asked to commit while nothing is being edited.
bool endElementEdit(EditEnd mode = EditEnd::Commit);

/// The boundary of the edited text that lies under the mouse when the text is shown as that row's; 0 outside an edit.
int caretUnderMouse(Point mouse, int row);

// The properties of an element, edited as marked sections in the Formula pane (see `PropertyEdit`).

/// The Formula pane holds one field of the property panel.
constexpr int formulaHoldsProperty = -1;

/// Stores the Formula pane's text in the texts of `row`, or with 0 in those of the Formula pane's element.
void applyElementProperty(int row = 0);

/// What applyElementProperty does once it has the Formula pane's text. False when the text went nowhere.
bool storeFormulaText(int row, std::string_view text);

/// Shows again the Pad, the Formula pane or the panel that was up before a property edit.
void showPadOrPanel();

/// The trimmed text between the mark "§[name]" and the next "§".
std::optional<std::string> getMarkedSection(std::string_view text, std::string_view name);

} // namespace tavrik
