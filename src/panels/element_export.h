#pragma once

#include "panels/panel_builder.h"
#include "shell/run_output.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// Copies the selected panel element and its subtree, or `code` as a "Code" Operator, into the Mimic document. The
/// copies are marked as run to the Report when `output`, where the run that they record wrote, is the Report.
void copyElementsToRule(int selected, std::string_view code, RunOutput output);

/// The selected panel element and its subtree, or `code` as an "Execute" Operator, as the payload of a button.
std::string elementPayload(int selected, std::string_view code = {});

/// The elements of such a payload, the outermost of them at `topLevel`.
std::vector<DefinitionLine> payloadElements(std::string_view payload, int topLevel);

} // namespace tavrik
