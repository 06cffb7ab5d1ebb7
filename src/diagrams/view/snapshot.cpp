/*
 * Paints the shown panel or diagram into an image, cuts it down to the part its rows cover, saves
 * that as a bitmap and then inserts it into a document. Both picture builders ask their view to
 * redraw first and read the row range only afterwards, then share one cutting step that works in
 * the coordinates of the row rectangles. A separate writer builds a 32-bit BMP in memory and hands
 * it over in one piece.
 */
#include "diagrams/view/snapshot.h"

#include "data/page_extents.h"
#include "diagrams/view/diagram_painter.h"
#include "documents/pictures.h"
#include "documents/view/rich_edit.h"
#include "elements/element_rows.h"
#include "elements/file_output.h"
#include "elements/messages.h"
#include "panels/panel_table.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_view.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/canvas_geometry.h"
#include "shell/folders.h"
#include "shell/shell.h"
#include "ui/views.h"

#include <QDataStream>

#include <algorithm>

namespace tavrik {
namespace {

/// Room right of the last box for its fold box; a panel's picture keeps as much below its last row too.
constexpr int pictureMargin = elemGap;
/// A box's border is drawn on its bottom row, which its rectangle leaves out.
constexpr int borderRow = 1;

/// The part of a view's picture that the rows were painted on, from the top left corner.
QImage cutToRows(const QImage& picture, int first, int end, int bottomMargin)
{
    int right = 0;
    int bottom = 0;
    for (int row = first; row < end; ++row) {
        if (!elem(row).flags.has(ElemFlag::Hidden)) {
            right = std::max(right, elem(row).right);
            bottom = std::max(bottom, elem(row).bottom);
        }
    }
    // With no visible row both extents stay 0, and the outer maximum still leaves at least one
    // pixel. In a diagram a lowest bottom of 200 gives a height of 201. The intersection keeps
    // copy() from padding the result where rows reach past the canvas.
    const QRect painted(0, 0, std::max(right + pictureMargin, 1), std::max(bottom + bottomMargin, 1));
    return picture.copy(painted & picture.rect());
}

QImage diagramPicture()
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // A zero side would make a null image, which cannot be painted on.
    QImage picture(std::max(geometry.canvasClient.width(), 1), std::max(geometry.canvasClient.height(), 1),
                   QImage::Format_RGB32);
    shell().redraw(Pane::Diagram);
    {
        Painter painter(picture);
        paintDiagramPicture(painter, picture.width(), picture.height());
    }
    return cutToRows(picture, geometry.firstShown, geometry.shownEnd, borderRow);
}

QImage panelPicture()
{
    views().panel->redraw();
    const Canvas& canvas = views().panel->canvas();
    // Row rectangles are compared with pixels in cutToRows, so the image is brought to the
    // canvas's own size and its pixel ratio set to 1. A 1600 by 1200 image of an 800 by 600 canvas
    // would be halved here.
    QImage picture = canvas.image().scaled(canvas.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(1);
    return cutToRows(picture, currentPanel().firstElem, currentPanel().endElem, pictureMargin);
}

} // namespace

bool snapshotDiagram(RichEdit& target)
{
    const QImage picture = shownView() == ViewKind::Panel ? panelPicture() : diagramPicture();
    // The picture goes into the document only once its file is written.
    const std::string folder = joinPath(folders().szDataRoot, "DataSpace/Bitmaps");
    if (const std::error_code error = makeFolders(folder)) {
        printOutf("!Cannot create %s: %s\n", folder, error.message());
        return false;
    }
    // Only the file gets the 24-bit copy; the document receives the picture as painted.
    if (!saveBitmapFile(picture.convertToFormat(QImage::Format_RGB888), joinPath(folder, "last.bmp")))
        return false;
    target.doc().insertImage(picture);
    target.doc().insertLineBreak();
    return true;
}

bool writeTileBmp(const QImage& picture, const std::string& path)
{
    constexpr quint16 signature = 0x4D42, planes = 1, bitsPerPixel = 32;
    constexpr quint32 infoSize = 40, pixelOffset = 54;
    // A BMP with a positive height stores its bottom row first, hence the flip. At 32 bits a pixel
    // each row is already a multiple of four bytes and needs no padding.
    const QImage rows = picture.convertToFormat(QImage::Format_RGB32).mirrored();

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << signature << static_cast<quint32>(pixelOffset + rows.sizeInBytes()) << quint32{0} << pixelOffset;
    out << infoSize << qint32{rows.width()} << qint32{rows.height()} << planes << bitsPerPixel;
    // The fields above take 14 and 16 bytes, so 24 zero bytes fill the header up to 54. A 64 by 64
    // picture gives 54 + 16384 = 16438 bytes, the size written in the header.
    bytes.append(pixelOffset - bytes.size(), '\0');
    bytes.append(reinterpret_cast<const char*>(rows.constBits()), rows.sizeInBytes());

    return writeBuf(std::string_view(bytes.constData(), bytes.size()), path);
}

} // namespace tavrik
