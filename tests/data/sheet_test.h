/*
 * Gives each test case the same starting state, since the store, settings, folders and documents
 * are global and would carry over from the case before. The constructor builds that state, and the
 * helpers load CSV text and read rows back from the current sheet.
 */
#pragma once

#include "data/csv_import.h"
#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "platform/files.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "support/environment.h"
#include "support/headless_shell.h"

#include <gmock/gmock.h>

namespace tavrik::test {

using Texts = std::vector<std::string>;

/// An empty store, the two fixed sheets and a data root, without Python.
class SheetTest : public testing::Test {
protected:
    SheetTest()
    {
        resetStore();
        settings().sys4Flags.raw = 0x86;
        shell_.state.canvasFlags.set(CanvasFlag::SheetMode);
        // No user document yet: the first one loaded moves userEnd from 3 to 4.
        documents().firstTab = documents().userEnd = DocSlotId(3);
        folders().szDataRoot = homeFolder() + "/root";
        EXPECT_FALSE(makeFolders(folders().szDataRoot));
        // Opened after the reset, which empties the store.
        openDataSlot(seriesSheetName);
        openDataSlot(tableSheetName);
    }

    static NodeId load(std::string_view csv, const std::string& name = "t.csv")
    {
        return loadCsvToSheet(writeHomeFile(name, csv));
    }

    /// The current sheet's rows, as they are written.
    static Texts rows()
    {
        Texts texts;
        for (const NodeId row : sheetRows(curSheetSlot().root))
            texts.push_back(isProgramRow(row) ? "program " + attrOf(row, "cp") : attrOf(row, "id"));
        return texts;
    }

    // Index 0 is the header row.
    static Texts valuesOfRow(int index) { return rowValues(rawAttrOf(sheetRows(curSheetSlot().root)[index], "id")); }

    // Members are built before the constructor body runs, so the body can already use
    // shell_.state.
    HeadlessShell shell_;
};

} // namespace tavrik::test
