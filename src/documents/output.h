#pragma once

#include <QColor>

#include <functional>
#include <string_view>

namespace tavrik {

/// Appends text of one colour to the Trace, as part of a burst (see `Document::appendOutput`); `progress` is told
/// after each piece of a long text.
void appendToTrace(std::string_view text, const QColor& color, const std::function<void()>& progress = {});

/// Where the output of a Python run goes.
enum class OutputDoc { Trace, Report };

/// Shows what Python printed: on a new line at the end of the Trace, or at the Report's selection, ending its line.
/// The Report is spared the echoes of plot objects. A long text goes in a piece at a time, and `progress` is told
/// after each piece which document took it.
/// Returns the document that took the end of the text: the Trace, where the Report could not lay out more, which then
/// takes the rest after a red line that says so.
OutputDoc showRunOutput(OutputDoc target, std::string_view text, bool continues = false,
                        const std::function<void(OutputDoc)>& progress = {});

/// Shows a BMP file that Python returned, followed by a line break.
void showRunBitmap(OutputDoc target, std::string_view bmpBytes);

} // namespace tavrik
