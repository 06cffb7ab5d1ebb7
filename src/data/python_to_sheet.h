/// Python values become sheets. The text travels in a private file; a sheet is replaced only on success.
#pragma once

#include "elements/types.h"

#include <string_view>

namespace tavrik {

enum class PyValueKind { Other, DataFrame, Series, Array, Matrix, List, Tuple };

/// The sheet that a name means: the sheet of that name, else the sheet whose variable it is, such as "my data" for
/// my_data; the name itself when there is neither.
std::string sheetNameFor(std::string_view variable);

/// Asks Python what the variable of this name holds. A text that is no name is `Other`, and never evaluated; so is a
/// name that is not defined.
PyValueKind pyValueKind(std::string_view name);

/// The gen word "load", whole: derives the name from `value`, and loads a DataFrame, array or matrix (first stored in
/// `target` as a DataFrame) as a sheet whose field 0 is the index, or a Series into the SERIES sheet. Shows the notice
/// and repaints. With `refused` it only says that the operation is not in play. Returns the kind that was loaded.
PyValueKind loadPythonValue(std::string_view value, std::string_view target = {}, bool refused = false);

/// The gen word "fill": loads a DataFrame, named by its variable or its sheet, as a sheet whose rows are numbered
/// afresh. Returns the slot root, or 0 after saying why.
NodeId fillSheetFromFrame(std::string_view name);

} // namespace tavrik
