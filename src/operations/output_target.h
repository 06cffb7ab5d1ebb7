#pragma once

#include "documents/document.h"
#include "pylink/client.h"

namespace tavrik {

/// Whether the run in progress writes to the Report.
inline bool outputGoesToReport()
{
    return runOutput() == RunOutput::Report;
}

/// The Trace, ready to be appended to.
inline Document& traceAtEnd()
{
    traceDocument().moveToEnd();
    return traceDocument();
}

/// Where the tables of the present run go.
inline Document& outputDocument()
{
    return outputGoesToReport() ? reportDocument() : traceAtEnd();
}

} // namespace tavrik
