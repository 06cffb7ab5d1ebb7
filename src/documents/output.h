#pragma once

#include <QColor>

#include <string_view>

namespace tavrik {

/// Appends text of one colour to the Trace, as part of a burst (see `Document::appendCursor`).
void appendToTrace(std::string_view text, const QColor& color);

/// Where the output of a Python run goes.
enum class OutputDoc { Trace, Report };

/// Shows what Python printed: on a new line at the end of the Trace, or at the Report's selection, followed by a line
/// end. The Report is spared the echoes of plot objects.
/// Returns the document that took the text: the Trace, where the Report could not.
OutputDoc showRunOutput(OutputDoc target, std::string_view text, bool continues = false);

/// Shows a BMP file that Python returned, followed by a line break.
void showRunBitmap(OutputDoc target, std::string_view bmpBytes);

} // namespace tavrik
