#pragma once

#include "data/data_slots.h"
#include "data/sheet_metrics.h"
#include "data/sheet_rows.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "shell/canvas_geometry.h"
#include "shell/shell.h"
#include "support/app_test.h"

#include <QWheelEvent>

namespace tavrik::test {

/// Works the diagram canvas and the spreadsheet with real mouse and key events.
class CanvasTest : public AppTest {
protected:
    static QWidget& diagram() { return view(Pane::Diagram); }
    static QWidget& sheet() { return view(Pane::Sheet); }

    /// Drops a file with these top-level elements on the frame.
    void openDiagram(std::string_view elements)
    {
        const std::string name = "diagram" + std::to_string(++filesOpened_) + ".xml";
        drop({writeDataFile(name, "<vqzt rl=\"0\" id=\"\">" + std::string(elements) + "</vqzt>")});
        QApplication::processEvents();
    }

    /// Writes a file of these top-level elements into DataSpace and loads it from there, as FILE offers.
    void loadFromDataSpace(std::string_view name, std::string_view elements)
    {
        const std::string file = writeDataFile("DataSpace/" + std::string(name),
                                               "<vqzt rl=\"0\" id=\"\">" + std::string(elements) + "</vqzt>");
        openDiagram(R"(<vqzt rl="10" id="empty"/>)");
        expectFileDialog(file);
        pickMenu({"FILE", "Load Diagram from DataSpace..."});
    }

    void openSheet(std::string_view csv)
    {
        drop({writeDataFile("sheet.csv", csv)});
        QApplication::processEvents();
    }

    static int rowOf(std::string_view title)
    {
        for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
            if (elemTitle(row) == title)
                return row;
        }
        ADD_FAILURE() << "the diagram has no element " << title;
        return 0;
    }

    static QRect boxOf(int row)
    {
        const Element& element = elem(row);
        return {QPoint(element.left, element.top), QPoint(element.right, element.bottom)};
    }
    static QRect boxOf(std::string_view title) { return boxOf(rowOf(title)); }

    /// A point in an element's text, behind its last character.
    static QPoint textEnd(std::string_view title) { return {boxOf(title).right() - 8, boxOf(title).center().y()}; }

    /// The middle of a cell on screen: line 0 is the header and 1 the names row; field -1 is the gutter.
    static QPoint cellAt(int line, int field)
    {
        const int x = field < 0 ? columnOffset(0) / 2 : (columnOffset(field) + columnOffset(field + 1)) / 2;
        return {x, line * sheetRowPitch() + sheetRowPitch() / 2};
    }

    static void sendMouse(QWidget& widget, QEvent::Type type, QPoint at)
    {
        const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, widget.mapToGlobal(at), changed, held, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    static void doubleClick(QWidget& widget, QPoint at)
    {
        click(widget, at);
        sendMouse(widget, QEvent::MouseButtonDblClick, at);
        sendMouse(widget, QEvent::MouseButtonRelease, at);
    }

    static void drag(QWidget& widget, QPoint from, QPoint to)
    {
        hover(widget, from);
        sendMouse(widget, QEvent::MouseButtonPress, from);
        sendMouse(widget, QEvent::MouseMove, (from + to) / 2);
        sendMouse(widget, QEvent::MouseMove, to);
        sendMouse(widget, QEvent::MouseButtonRelease, to);
    }

    /// `angle` is in eighths of a degree, upwards; a notch is 120.
    static void turnWheel(QWidget& widget, QPoint at, int angle)
    {
        QWheelEvent event(at, widget.mapToGlobal(at), {}, {0, angle}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&widget, &event);
    }

    void chooseOn(std::string_view title, std::string item)
    {
        expectPopup({std::move(item)});
        click(diagram(), textEnd(title), Qt::RightButton);
    }

    void undo() { pickMenu({"EDIT", "Undo"}); }
    void redo() { pickMenu({"EDIT", "Redo"}); }

    /// The current diagram, as in "r(a(b) c)". An untitled element shows its type, and a label follows a colon.
    static std::string outline() { return outlineBelow(firstChild(documents().root(documents().shown))); }

    /// A row of the current sheet as it is stored; position 1 is the names row.
    static std::string sheetRow(int position)
    {
        return titleOf(getSheetRowN(curSheetSlot().root, MissingRows::Leave, position));
    }

private:
    static std::string outlineBelow(NodeId parent)
    {
        std::string text;
        for (const NodeId node : children(parent)) {
            text += text.empty() ? "" : " ";
            text += titleOf(node).empty() ? fmt::format("<{:x}>", static_cast<int>(typeOf(node))) : titleOf(node);
            text += labelOf(node) ? ":L" : "";
            text += firstChild(node) ? "(" + outlineBelow(node) + ")" : "";
        }
        return text;
    }

    int filesOpened_ = 0;
};

} // namespace tavrik::test
