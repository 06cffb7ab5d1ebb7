#pragma once

#include "automata/matrices.h"
#include "automata/proc_args.h"
#include "automata/processes.h"
#include "automata/signature.h"
#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/variables.h"
#include "platform/text.h"
#include "support/headless_shell.h"

#include <gmock/gmock.h>

namespace tavrik::test {

/// The processes, an empty register heap and the series sheet, without Python.
class CalculatorTest : public testing::Test {
protected:
    CalculatorTest()
    {
        resetStore();
        initRegHeap();
        openDataSlot(seriesSheetName);
        initProcesses();
    }

    /// Runs a signature as the core run loop hands it over, and returns what it printed.
    std::string run(std::string_view signature)
    {
        shell_.trace.clear();
        EXPECT_EQ(setRegister("__a", signature, static_cast<int>(ArgType::Signature)), noNode);
        walk_.emplace(programCalculator());
        runSignature(*walk_, "__a");
        return shell_.trace;
    }

    /// The stack that the last run left.
    ProcArgs& stack() { return walk_->args; }

    static std::string registerText(std::string_view name) { return getRegister(name).value_or(TableEntry()).value; }

    /// The rows of the matrix that a register holds.
    static std::vector<std::string> matrixRows(std::string_view name)
    {
        std::vector<std::string> rows;
        const NodeId table = NodeId::fromWord(static_cast<Word>(leadingInt(registerText(name))));
        if (!isMatrixTable(table))
            return rows;
        for (const NodeId row : children(firstChild(table)))
            rows.push_back(titleOf(row));
        return rows;
    }

    /// The rows of the blocks shown in the current sheet after its own dataset, the title of each first.
    static std::vector<std::string> sheetLines()
    {
        std::vector<std::string> lines;
        for (const NodeId tree : siblingsFrom(youngerSibling(curSheetSlot().root))) {
            const NodeId header = datasetHeader(tree);
            if (!header)
                continue;
            for (const NodeId row : children(header))
                lines.push_back(titleOf(row));
        }
        return lines;
    }

    HeadlessShell shell_;
    std::optional<CalcRun> walk_;
};

} // namespace tavrik::test
