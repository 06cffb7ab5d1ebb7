/*
 * The fixture for tests of documents and panels. Markup is loaded into a new document, expanded
 * into a level or built into a panel, and the resulting rows of the element table are then found
 * by title.
 */
#pragma once

#include "elements/documents.h"
#include "elements/element.h"
#include "elements/element_rows.h"
#include "elements/readers.h"
#include "elements/tree.h"
#include "panels/panel_builder.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "panels/venue_expansion.h"
#include "shell/folders.h"
#include "shell/shell.h"
#include "support/environment.h"
#include "support/headless_shell.h"

#include <gmock/gmock.h>

namespace tavrik::test {

/// Documents and panels without a window.
class VenueTest : public testing::Test {
protected:
    VenueTest()
    {
        // shell_ is a member, so it already exists when the store is reset here.
        resetStore();
        folders().szInstallDir = stageFolder();
    }

    /// Makes the elements a new, current document and returns its first one.
    static NodeId load(std::string_view elements)
    {
        // Every load takes the next slot, so earlier documents stay in place while the new one is
        // shown.
        documents().shown = documents().userEnd++;
        const std::string name = "document" + std::to_string(documents().shown.index());
        const NodeId root = documents().init(documents().shown, name, name);
        readElemText(documents().current(), R"(<vqzt rl="0" id="">)" + std::string(elements) + "</vqzt>");
        // Two steps down, since the elements sit inside the wrapper added above.
        return firstChild(firstChild(root));
    }

    static void expand(std::string_view elements, ExpandMode mode = ExpandMode::Document)
    {
        load(elements);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(expandVenue(mode));
    }

    static void openPanel(std::string_view name, std::string_view controls)
    {
        // The controls become children of "Title", which therefore is the first row of the panel.
        const NodeId definition = load(R"(<vqzt rl="12" id="Title">)" + std::string(controls) + "</vqzt>");
        // The panel must be in the table before its rows can be built, and && keeps that order.
        ASSERT_TRUE(appendPanel(name, definition, 0) && buildPanel(definition));
        syncPanelStates();
    }

    static std::vector<std::string> titles(int first, int end)
    {
        std::vector<std::string> all;
        for (int row = first; row < end; ++row)
            all.push_back(elemTitle(row));
        return all;
    }
    static std::vector<std::string> levelTitles() { return titles(levelFirst[curLevel], levelEnd[curLevel]); }
    static std::vector<std::string> titles(const Panel& panel) { return titles(panel.firstElem, panel.endElem); }

    /// The row with that title in the current panel, or else in the current level.
    static int row(std::string_view title)
    {
        // The panel is searched before the level, and the first match wins, so a title should be
        // unique within its test.
        for (const auto& [first, end] :
             {std::pair{currentPanel().firstElem, currentPanel().endElem}, {levelFirst[curLevel], levelEnd[curLevel]}})
            for (int candidate = first; candidate < end; ++candidate)
                if (elemTitle(candidate) == title)
                    return candidate;
        ADD_FAILURE() << "no row " << title;
        // The failure does not stop the test: at() then gives element 0.
        return 0;
    }
    static Element& at(std::string_view title) { return elem(row(title)); }

    HeadlessShell shell_;
};

} // namespace tavrik::test
