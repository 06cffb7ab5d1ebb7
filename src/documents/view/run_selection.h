#pragma once

#include "documents/buttons.h"
#include "documents/document.h"

namespace tavrik {

/// The values are the arguments of Cmd::Run.
enum class RunMode {
    Statement = -1, ///< what was just typed; output to the Trace
    ToReport = 0,   ///< run, or embedded as a button, as the bits of `sys3Flags` say
    ToTrace = 4,
};

/// Puts the selected panel element and its subtree, or `code` as an Operator, into the Report as a button.
void copyElementXml(ButtonKind kind, std::string_view code, std::string_view caption);

/// Runs Python source, or puts it into the Report.
void runSource(std::string_view source, RunMode mode, std::string_view sourceName = {});

/// The same for a document's selection, or for its whole text when nothing is selected.
void runSelection(const Document& document, RunMode mode, std::string_view sourceName = {});

} // namespace tavrik
