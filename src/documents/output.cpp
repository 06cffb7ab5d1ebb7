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

void showRunOutput(OutputDoc target, std::string_view text)
{
    if (text.empty())
        return;
    if (target == OutputDoc::Trace)
        appendToTrace("\n" + std::string(text) + (text.ends_with('\n') ? "" : "\n"), Qt::black);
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
