/*
 * Lets a rule run store text in registers, hand an element's formula to the calculator, and wait
 * while window events are still handled.
 */
#include "automata/run_state.h"

#include "automata/run_image.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/tree_edit.h"
#include "elements/variables.h"
#include "elements/xml_text.h"
#include "platform/descriptor.h"
#include "platform/scope.h"
#include "shell/shell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace tavrik {

void setTextRegister(std::string_view name, std::string_view text)
{
    constexpr int textType = 0;
    // The tree that the new value displaced comes back to the caller, who must free it.
    if (const NodeId matrix = setRegister(name, text, textType))
        freeSubtree(matrix);
}

void runElementFormula(RuleRun& run, int row, TraceOutput output)
{
    if (const std::string formula = plainText(getElemCode(row)); !formula.empty())
        runImage(formula, formulaImage, &run.input, output);
}

PauseEnd pauseRun(RuleRun& run, std::chrono::milliseconds duration, int descriptor)
{
    // Bounds each wait between rounds of events, so a pause of 20 ms can end about 10 ms late.
    constexpr std::chrono::milliseconds slice(15);
    const auto shownRows = [] { return std::pair(documents().root(documents().shown), levelEnd[curLevel]); };
    const auto rowsOfRun = shownRows();
    const ScopedValue paused(run.paused, true);
    // A halt left from before must not end this pause.
    coreHalt = false;
    // With a duration of zero the descriptor is not looked at.
    for (const QDeadlineTimer deadline(duration, Qt::PreciseTimer); !deadline.hasExpired();) {
        if (waitReadable({descriptor}, slice))
            return PauseEnd::Readable;
        // Handlers called here can set coreHalt or change the rows, so both are tested before the
        // next wait.
        QCoreApplication::processEvents();
        if (std::exchange(coreHalt, false) || shownRows() != rowsOfRun)
            return PauseEnd::Halted;
    }
    return PauseEnd::TimeUp;
}

} // namespace tavrik
