/*
 * Supplies fallback bodies for drawing and view functions, so that a program links even where
 * their real definitions are left out. Each body passes its own name to notBuilt and does no other
 * work. They are weak symbols: an ordinary definition linked alongside takes the place of the weak
 * one without a duplicate symbol error. The match is made on the mangled name, so namespace,
 * function name and parameter types must agree exactly, or the two become separate overloads.
 */
#include "diagrams/view/diagram_painter.h"
#include "diagrams/view/element_label.h"
#include "diagrams/view/element_pictures.h"
#include "diagrams/view/element_state.h"
#include "diagrams/view/floating_boxes.h"
#include "diagrams/view/glyphs.h"
#include "diagrams/view/manager_dialog.h"
#include "diagrams/view/option_menus.h"
#include "diagrams/view/panel_element.h"
#include "diagrams/view/snapshot.h"
#include "diagrams/view/view_services.h"
#include "shell/not_built.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

// Linkers do not usually fetch a member from a static archive just to replace a weak definition
// they already have. A real definition therefore has to be linked as an object, or be pulled in
// for another symbol.
[[gnu::weak]] auto paintDiagram(Painter& painter) -> void
{
    notBuilt("paintDiagram");
}
// diagramPicture calls this to fill a new image. This body leaves the pixels untouched.
[[gnu::weak]] auto paintDiagramPicture(Painter& painter, int width, int height) -> void
{
    notBuilt("paintDiagramPicture");
}
[[gnu::weak]] auto paintDiagramPage(Painter& painter, int page, int width, int height) -> void
{
    notBuilt("paintDiagramPage");
}
[[gnu::weak]] auto drawElementText(Painter& painter, int row, const MeasuredText& text, Point at) -> void
{
    notBuilt("drawElementText");
}
[[gnu::weak]] auto drawLabelLines(Painter& painter, int row, const MeasuredText& text, Point at) -> void
{
    notBuilt("drawLabelLines");
}
[[gnu::weak]] auto drawIconPixels(Painter& painter, NodeId icon, Point at) -> void
{
    notBuilt("drawIconPixels");
}
[[gnu::weak]] auto drawPixelImage(Painter& painter, int row, Point at) -> void
{
    notBuilt("drawPixelImage");
}
[[gnu::weak]] auto drawElementState(Painter& painter, const Rect& box, const BoxStyle& style, int row) -> void
{
    notBuilt("drawElementState");
}
[[gnu::weak]] auto draw3DBox(Painter& painter, Brush brush, const Rect& box, int row) -> void
{
    notBuilt("draw3DBox");
}
[[gnu::weak]] auto drawSunkenFrame(Painter& painter, const Rect& box) -> void
{
    notBuilt("drawSunkenFrame");
}
[[gnu::weak]] auto drawSunkenBox(Painter& painter, const Rect& box, int row) -> void
{
    notBuilt("drawSunkenBox");
}
[[gnu::weak]] auto drawDot(Painter& painter, Point centre, int radius) -> void
{
    notBuilt("drawDot");
}
[[gnu::weak]] auto drawElbow(Painter& painter, Point from, Point to, Elbow order) -> void
{
    notBuilt("drawElbow");
}
[[gnu::weak]] auto drawHintBox(Painter& painter, std::string text, Point at) -> void
{
    notBuilt("drawHintBox");
}
[[gnu::weak]] auto drawElementFrame(Painter& painter, int row, Point at) -> void
{
    notBuilt("drawElementFrame");
}
[[gnu::weak]] auto drawOpenEditBox(Painter& painter) -> void
{
    notBuilt("drawOpenEditBox");
}
[[gnu::weak]] auto drawEndGlyph(Painter& painter, Point centre, EndGlyph glyph) -> void
{
    notBuilt("drawEndGlyph");
}
[[gnu::weak]] auto drawSucceedMark(Painter& painter, int left, int right, int y) -> void
{
    notBuilt("drawSucceedMark");
}
[[gnu::weak]] auto drawJumpMark(Painter& painter, int left, int right, int y) -> void
{
    notBuilt("drawJumpMark");
}
[[gnu::weak]] auto drawLinkMarks(Painter& painter, int left, int right, int y) -> void
{
    notBuilt("drawLinkMarks");
}
[[gnu::weak]] auto openDgmManager() -> void
{
    notBuilt("openDgmManager");
}
// The menu gets no entries and the handler is never called.
[[gnu::weak]] auto menuFromList(QMenu& menu, std::string_view listName, const OptionHandler& chosen) -> void
{
    notBuilt("menuFromList");
}
[[gnu::weak]] auto drawElement(Painter& painter, int row, Point origin) -> void
{
    notBuilt("drawElement");
}
[[gnu::weak]] auto drawPanelText(Painter& painter, int row, const Rect& box) -> void
{
    notBuilt("drawPanelText");
}
// The definition in snapshot.cpp has the same signature and is not weak, so it wins when both are
// linked.
[[gnu::weak]] auto snapshotDiagram(RichEdit& target) -> bool
{
    notBuilt("snapshotDiagram");
    // An empty initializer for bool is false, the value that snapshotDiagram also uses for
    // failure.
    return {};
}
[[gnu::weak]] auto writeBmpFile(const std::string& path, const QImage& picture, int bitsPerPixel) -> bool
{
    notBuilt("writeBmpFile");
    // False again, so a caller that tests the result does not take the file as written.
    return {};
}
// Replaced by the definition in view_services.cpp when that is linked in.
[[gnu::weak]] auto showNotice(std::string_view text) -> void
{
    notBuilt("showNotice");
}
[[gnu::weak]] auto placeNearView(QWidget& dialog) -> void
{
    notBuilt("placeNearView");
}
[[gnu::weak]] auto openElementInFormula(int row, int layout) -> void
{
    notBuilt("openElementInFormula");
}

} // namespace tavrik
