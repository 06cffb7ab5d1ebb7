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
    Document& trace = traceDocument();
    QTextCharFormat format;
    format.setForeground(color);
    QTextCursor end(&trace);
    end.movePosition(QTextCursor::End);
    insertLines(end, toQString(text), format, Break::Line);
    // A caret that stood at the end has moved along, and spares the editor a search for its place.
    if (const QTextCursor caret = trace.selection(); caret.hasSelection() || !caret.atEnd())
        trace.moveToEnd();
}

void showRunOutput(OutputDoc target, std::string_view text)
{
    if (text.empty())
        return;
    if (target == OutputDoc::Trace)
        appendToTrace("\n" + std::string(text), Qt::black);
    else if (std::ranges::none_of(plotEchoes, [&](std::string_view echo) { return text.starts_with(echo); }))
        reportDocument().insertPlain(std::string(text) + '\n');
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
