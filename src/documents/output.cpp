#include "documents/output.h"

#include "documents/pictures.h"
#include "documents/rich_content.h"
#include "shell/qt_text.h"

#include <algorithm>

namespace tavrik {

namespace {

constexpr std::string_view plotEchoes[] = {"<PixelAccess", "<matplotlib", "[<matplotlib"};

} // namespace

void appendToTrace(std::string_view text, const QColor& color)
{
    QTextCharFormat format;
    format.setForeground(color);
    insertLines(traceDocument().appendCursor(), toQString(text), format, Break::Line);
}

OutputDoc showRunOutput(OutputDoc target, std::string_view text, bool continues)
{
    if (text.empty())
        return target;
    if (target == OutputDoc::Report) {
        if (std::ranges::any_of(plotEchoes, [&](std::string_view echo) { return text.starts_with(echo); }))
            return target;
        // Output that the Report can't take is not lost: the Trace keeps its latest part.
        if (reportDocument().insertPlain(std::string(text) + (continues ? "" : "\n")))
            return target;
    }
    appendToTrace((continues ? "" : "\n") + std::string(text) + (text.ends_with('\n') ? "" : "\n"), Qt::black);
    return OutputDoc::Trace;
}

void showRunBitmap(OutputDoc target, std::string_view bmpBytes)
{
    Document& document = target == OutputDoc::Trace ? traceDocument() : reportDocument();
    if (target == OutputDoc::Trace)
        document.moveToEnd();
    loadDibFromBytes(document, bmpBytes);
    document.moveToEnd();
    document.insertLineBreak();
}

} // namespace tavrik
