/*
 * Puts BMP pictures into a document and writes images out as BMP. A hex literal is first stripped
 * of its quotes and decoded, then takes the same path as raw bytes: check the size, read the
 * header, read palette and rows, insert. Only pictures of 8 bits a pixel are read. The helpers
 * rely on checks made before them: the header is read once the bytes are known to hold it, and the
 * palette once its end is known to lie within them.
 */
#include "documents/pictures.h"

#include "elements/char_class.h"
#include "elements/file_output.h"
#include "elements/messages.h"

#include <QBuffer>
#include <QtEndian>

#include <cstring>

namespace tavrik {

namespace {

constexpr std::size_t fileHeaderSize = 14;
constexpr std::size_t infoHeaderSize = 40;
constexpr int paletteDepth = 8;
constexpr int paletteSize = 1 << paletteDepth;
constexpr std::size_t paletteEntrySize = 4;
constexpr std::size_t rowAlignment = 4;

/// The file header and the start of the info header.
struct BmpHeader {
    explicit BmpHeader(std::string_view bytes)
    {
        // Takes each value by the size of its field, so the order of the arguments is the layout
        // of the file: 14 bytes of file header, then 24 of the info header. The length is not
        // checked here; the caller must have done so.
        const auto read = [&bytes](auto&... fields) {
            ((fields = qFromLittleEndian<std::remove_reference_t<decltype(fields)>>(bytes.data()),
              bytes.remove_prefix(sizeof fields)),
             ...);
        };
        quint32 reserved = 0;
        read(type, fileSize, reserved, bitsOffset, size, width, height, planes, depth, compression, imageSize);
    }

    quint16 type;
    quint32 fileSize, bitsOffset, size;
    qint32 width, height; ///< a negative height means that the top row comes first
    quint16 planes, depth;
    quint32 compression, imageSize;
};

QList<QRgb> readPalette(std::string_view bytes, const BmpHeader& header)
{
    QList<QRgb> palette(paletteSize, qRgb(0, 0, 0));
    std::size_t at = fileHeaderSize + header.size;
    // Entries run up to the pixels: after a 40-byte info header they start at 54, and a full
    // palette ends at 1078. Colours that a shorter one lacks stay black.
    for (int index = 0; index < paletteSize && at + paletteEntrySize <= header.bitsOffset; ++index) {
        // An entry's bytes are blue, green, red and a spare one, which read as 0x00RRGGBB; the
        // opaque black already there adds the alpha.
        palette[index] |= qFromLittleEndian<quint32>(bytes.data() + at);
        at += paletteEntrySize;
    }
    return palette;
}

/// Null when the header promises more than the bytes hold.
QImage readPixels(std::string_view bytes, const BmpHeader& header)
{
    if (header.width <= 0 || header.bitsOffset > bytes.size())
        return {};
    // Widened first, since the smallest 32-bit height has no positive counterpart in 32 bits.
    const std::size_t rows = std::abs(qint64(header.height));
    // Rows are padded to 4 bytes: a width of 5 takes 8.
    const std::size_t stride = (std::size_t(header.width) + rowAlignment - 1) / rowAlignment * rowAlignment;
    // Dividing avoids a product that could overflow.
    if (rows > (bytes.size() - header.bitsOffset) / stride)
        return {};
    QImage image(header.width, int(rows), QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    image.setColorTable(readPalette(bytes, header));
    for (std::size_t row = 0; row < rows; ++row)
        std::memcpy(image.scanLine(int(header.height < 0 ? row : rows - 1 - row)),
                    bytes.data() + header.bitsOffset + row * stride, header.width);
    return image;
}

std::string_view withoutQuotes(std::string_view literal)
{
    // Cutting at the first control character drops a line end, which would hide the closing quote.
    const auto control = std::ranges::find_if(literal, [](unsigned char c) { return c < ' '; });
    literal = literal.substr(0, control - literal.begin());
    if (literal.starts_with("b'") || literal.starts_with("b\""))
        literal.remove_prefix(1);
    if (literal.size() >= 2 && (literal.front() == '\'' || literal.front() == '"') && literal.back() == literal.front())
        return literal.substr(1, literal.size() - 2);
    return literal;
}

std::string decodeEscapes(std::string_view text)
{
    // Letter and meaning share an index, so both texts must keep the same order and length.
    constexpr std::string_view letters = "\\'rnt";
    constexpr std::string_view meanings = "\\'\r\n\t";
    std::string bytes;
    for (std::size_t i = 0, count = 0; i < text.size(); ++i, ++count) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
        } else if (const char letter = text[++i];
                   letter == 'x' && leadingRun(text.substr(i + 1, 2), CharClass::HexDigit).size() == 2) {
            // `\x4d` gives 4 << 4 | 13, which is 77.
            bytes += char(digitValue(text[i + 1]) << 4 | digitValue(text[i + 2]));
            i += 2;
        } else if (const std::size_t known = letters.find(letter); known != std::string_view::npos) {
            bytes += meanings[known];
        } else {
            printOutf("%5d   %02x", count, quint8(letter));
        }
    }
    return bytes;
}

} // namespace

bool loadDibFromBytes(Document& document, std::string_view bmpBytes)
{
    QImage image;
    if (bmpBytes.size() >= fileHeaderSize + infoHeaderSize) {
        const BmpHeader header(bmpBytes);
        if (header.depth != paletteDepth) {
            printOutf("BITMAPFILEHEADER: %x  %x  %x\n", header.type, header.fileSize, header.bitsOffset);
            printOutf("BITMAPINFOHEADER: %x  %x  %x  %x  %x  %x  %x\n", header.size, header.width, header.height,
                      header.planes, header.depth, header.compression, header.imageSize);
            return false;
        }
        image = readPixels(bmpBytes, header);
    }
    if (image.isNull()) {
        printOut("!The bitmap is damaged or incomplete.\n");
        return false;
    }
    document.insertImage(image);
    return true;
}

bool loadDibFromHex(Document& document, std::string_view literal)
{
    return !literal.empty() && loadDibFromBytes(document, decodeEscapes(withoutQuotes(literal)));
}

bool saveBitmapFile(const QImage& image, const std::string& path)
{
    // Encoding in memory first means that a failure there leaves the file at `path` untouched.
    QBuffer bmp;
    if (!image.save(&bmp, "BMP")) {
        printOutf("!Unable to save Bitmap file: [%s]\n", path);
        return false;
    }
    return writeBuf(bmp.data().toStdString(), path);
}

} // namespace tavrik
