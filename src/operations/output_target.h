#pragma once

#include "documents/document.h"
#include "shell/hit_zone.h"

namespace tavrik {

inline bool outputGoesToReport()
{
    return hitZone == HitZone::TitleIcon;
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
