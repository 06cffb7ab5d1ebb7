/*
 * Turns a short text outline into an expanded, laid out diagram whose elements tests can find by
 * title and measure. load() reads the outline into the current document and hands over to
 * relayout(), which expands it before placing its elements. Lookups go through the rows of the
 * current level, so they need a load() first.
 */
#pragma once

#include "diagrams/layout.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/readers.h"
#include "panels/venue_expansion.h"
#include "shell/canvas_geometry.h"
#include "shell/shell.h"
#include "support/diagram_text.h"
#include "support/headless_shell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavrik::test {

/// A document that is expanded and laid out without a window.
class LaidOutDiagram : public testing::Test {
protected:
    LaidOutDiagram() { resetStore(); }

    static void load(std::string_view outline)
    {
        documents().firstTab = documents().shown = DocSlotId(1);
        documents().userEnd = DocSlotId(2);
        documents().init(documents().shown, "diagram", "diagram");
        readElemText(documents().current(), diagramText(outline));
        relayout();
    }

    static void relayout()
    {
        // A fatal assertion leaves only this method: the layout is skipped when the expansion
        // fails, but the calling test runs on.
        ASSERT_TRUE(expandVenue());
        layoutElems();
    }

    static int row(std::string_view title)
    {
        // Of several elements with the same title the first is found. A missing one records a
        // failure and yields row 0, so the test still goes on.
        for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
            if (elemTitle(row) == title)
                return row;
        }
        ADD_FAILURE() << "no element " << title;
        return 0;
    }

    static Element& at(std::string_view title) { return elem(row(title)); }
    static int rowHeight() { return labelHeight() + 14; }

    HeadlessShell shell_;
    /// The canvas's, which the shell stands in for.
    CanvasGeometry& geometry = shell_.geometryState;
};

} // namespace tavrik::test
