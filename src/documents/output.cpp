/*
 * Sends the output of a run to the Report or the Trace. Text meant for the Report goes in as far
 * as it fits, and the remainder passes on to the Trace, so the returned document can differ from
 * the one asked for. Pictures go into the chosen document directly.
 */
#include "documents/output.h"

#include "documents/layout_budget.h"
#include "documents/pictures.h"
#include "documents/rich_content.h"
#include "shell/qt_text.h"

#include <fmt/format.h>

#include <algorithm>

namespace tavrik {

namespace {

constexpr std::string_view plotEchoes[] = {"<PixelAccess", "<matplotlib", "[<matplotlib"};

} // namespace

void appendToTrace(std::string_view text, const QColor& color, const std::function<void()>& progress)
{
    QTextCharFormat format;
    format.setForeground(color);
    traceDocument().appendOutput(toQString(text), format, progress);
}

OutputDoc showRunOutput(OutputDoc target, std::string_view text, bool continues,
                        const std::function<void(OutputDoc)>& progress)
{
    if (text.empty())
        return target;
    const auto tell = [&progress](OutputDoc doc) {
        // An empty `progress` gives an empty function rather than a wrapper that would call it.
        return progress ? std::function<void()>([&progress, doc] { progress(doc); }) : std::function<void()>();
    };
    std::string rest;
    if (target == OutputDoc::Report) {
        // Only the beginning is compared, and a match drops the whole text.
        if (std::ranges::any_of(plotEchoes, [&](std::string_view echo) { return text.starts_with(echo); }))
            return target;
        const std::string whole = std::string(text) + (continues ? "" : "\n");
        const std::size_t taken = reportDocument().insertPlainWithin(whole, tell(OutputDoc::Report));
        if (taken == whole.size())
            return target;
        // What the Report can't lay out is not lost: the Trace takes it, and keeps its latest lines.
        appendToTrace(fmt::format("\nThe Report holds at most {} lines on the screen: the rest of this output follows "
                                  "here.\n",
                                  mostScreenLines),
                      Qt::red);
        // `whole` ends with this block, so `rest` holds the text that `text` views from here on.
        rest = whole.substr(taken);
        text = rest;
        // The red line already ended with a line end, so no other is put in front.
        continues = true;
    }
    // A new `a` becomes a line end, `a` and a line end; one that the text brings at its end is not
    // doubled.
    appendToTrace((continues ? "" : "\n") + std::string(text) + (text.ends_with('\n') ? "" : "\n"), Qt::black,
                  tell(OutputDoc::Trace));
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
