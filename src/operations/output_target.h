#pragma once

#include "documents/document.h"
#include "shell/run_output.h"

namespace tavrik {

/// Whether a run writes to the Report.
inline bool outputGoesToReport(const RunTarget& run)
{
    return run.output == RunOutput::Report;
}

/// The Trace, ready to be appended to.
inline Document& traceAtEnd()
{
    traceDocument().moveToEnd();
    return traceDocument();
}

/// Where the tables of a run go.
inline Document& outputDocument(const RunTarget& run)
{
    return outputGoesToReport(run) ? reportDocument() : traceAtEnd();
}

} // namespace tavrik
