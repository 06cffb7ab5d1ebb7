// make_icons TABLE SVG-FOLDER BREEZE-FOLDER OUTPUT-FOLDER
// Renders every row of the icon table into NAME.ico. The table's format is described at its top.

#include <QDataStream>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>
#include <optional>

namespace {

// One row of the table. The size is that of the smaller drawing, as makeIcon adds one of twice the
// size; without a tint the drawing keeps its own colours.
struct IconRow {
    QString name;
    QString source;
    QSize size{16, 16};
    std::optional<QColor> tint;
};

// The name and source come first, the other words in either order: "24x16" gives width 24 and
// height 16, and a word that starts with # is the tint. A missing name or source becomes an empty
// string.
IconRow parseRow(const QStringList& words)
{
    IconRow row{words.value(0), words.value(1)};
    for (const QString& word : words.mid(2)) {
        if (word.startsWith('#'))
            row.tint = QColor(word);
        else
            row.size = QSize(word.section('x', 0, 0).toInt(), word.section('x', 1, 1).toInt());
    }
    return row;
}

/// The smallest drawing of a Breeze icon that is at least `height` high, else the largest there is.
QString findBreezeIcon(const QDir& theme, const QString& name, int height)
{
    QString found;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        for (const QString& category : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString path = theme.filePath(QString("%1/%2/%3.svg").arg(category).arg(size).arg(name));
            if (QFile::exists(path)) {
                found = path;
                break;
            }
        }
        // For height 20 a 16 is remembered but the search goes on, and a 22 ends it; if nothing
        // larger exists, the 16 is returned. The result is empty when no size has the icon.
        if (!found.isEmpty() && size >= height)
            break;
    }
    return found;
}

QImage render(QSvgRenderer& svg, QSize size, std::optional<QColor> tint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    if (tint) {
        // SourceIn keeps the alpha of what is already drawn and replaces its colour, so the fill
        // tints the shape and leaves the background transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), *tint);
    }
    painter.end();
    // QPainter works on premultiplied pixels, but the icon stores colours that are not multiplied
    // by alpha.
    return image.convertToFormat(QImage::Format_ARGB32);
}

/// An icon image: a bitmap header of double height, 32-bit pixels bottom-up, then the one-bit AND mask.
QByteArray encodeBitmap(const QImage& image)
{
    constexpr quint32 headerSize = 40;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The doubled height counts the pixels and the mask together: a 16x16 image states 32.
    out << headerSize << qint32(image.width()) << qint32(2 * image.height()) << quint16(1) << quint16(32);
    // The fields so far take 16 bytes; these zeros fill the header up to its 40.
    out.writeRawData(QByteArray(24, 0).constData(), 24);
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            out << quint32(image.pixel(x, y));
    for (int y = image.height() - 1; y >= 0; --y) {
        // Mask rows are padded to whole groups of 32 bits: a width of 16 takes 4 bytes, a width of
        // 48 takes 8.
        QByteArray mask((image.width() + 31) / 32 * 4, 0);
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Only fully
        // transparent pixels are masked out.
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                mask[x / 8] = char(mask[x / 8] | 0x80 >> x % 8);
        out.writeRawData(mask.constData(), int(mask.size()));
    }
    return bytes;
}

bool writeIcon(const QString& path, const QList<QImage>& images)
{
    constexpr quint32 directorySize = 6;
    constexpr quint32 entrySize = 16;
    // The target is replaced only by commit(), so a failure before that leaves an existing icon as
    // it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    // Directory entries must all precede the bitmaps, so the bitmaps are gathered here and their
    // length so far gives each offset. With two images the first starts at 6 + 2 * 16 = 38; if it
    // is 16x16 it takes 40 + 1024 + 64 = 1128 bytes, and the second starts at 1166.
    QByteArray bitmaps;
    for (const QImage& image : images) {
        const QByteArray bitmap = encodeBitmap(image);
        out << quint8(image.width()) << quint8(image.height()) << quint16(0) << quint16(1) << quint16(32)
            << quint32(bitmap.size()) << quint32(directorySize + entrySize * images.size() + bitmaps.size());
        bitmaps += bitmap;
    }
    out.writeRawData(bitmaps.constData(), int(bitmaps.size()));
    return file.commit();
}

bool makeIcon(const IconRow& row, const QDir& ownSvgs, const QDir& breeze, const QDir& output)
{
    const QString source = row.source.endsWith(".svg") ? ownSvgs.filePath(row.source)
                                                       : findBreezeIcon(breeze, row.source, row.size.height());
    QSvgRenderer svg;
    // Both sizes are rendered from the vector source, so the larger one is not a scaled-up bitmap.
    return QFile::exists(source) && svg.load(source) &&
           writeIcon(output.filePath(row.name + ".ico"),
                     {render(svg, row.size, row.tint), render(svg, 2 * row.size, row.tint)});
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    QFile table(arguments.value(1));
    // The count includes the program's name. It is tested first, so arguments[4] is not read from
    // a shorter list.
    if (arguments.size() != 5 || !table.open(QIODevice::ReadOnly) || !QDir().mkpath(arguments[4])) {
        std::fputs("usage: make_icons TABLE SVG-FOLDER BREEZE-FOLDER OUTPUT-FOLDER\n", stderr);
        return 2;
    }
    int status = 0;
    while (!table.atEnd()) {
        const QStringList words = QString::fromUtf8(table.readLine()).simplified().split(' ', Qt::SkipEmptyParts);
        if (words.isEmpty() || words[0].startsWith('#'))
            continue;
        // A failed row sets the exit status but does not stop the rows after it.
        if (!makeIcon(parseRow(words), arguments[2], arguments[3], arguments[4])) {
            std::fprintf(stderr, "error: cannot make the icon \"%s\"\n", qPrintable(words.join(' ')));
            status = 1;
        }
    }
    return status;
}
