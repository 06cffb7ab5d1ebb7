/*
 * Turns a picture group of an RTF file into an embedded record and writes such a record back.
 * Reading gathers the group's words and data, decodes the image and works out its shown size; what
 * cannot be decoded or admitted gets a placeholder and keeps its source text, which writing then
 * prefers to the image.
 */
#include "documents/rtf_picture.h"

#include "documents/button_pictures.h"
#include "documents/rich_content.h"

#include <QBuffer>
#include <QImageReader>
#include <fmt/format.h>

#include <algorithm>

#include <map>

namespace tavrik {

namespace {

/// The control words of a picture group, with their numbers.
using PictureWords = std::map<std::string_view, int>;

/// A few bytes of a picture can claim gigabytes when it is decoded.
constexpr int largestPictureMegabytes = 64;

// Gives a null image when the group names none of these formats or its data does not decode; the
// caller then shows the placeholder.
QImage decodePicture(const PictureWords& words, QByteArray bytes)
{
    constexpr std::pair<std::string_view, const char*> formats[] = {
        {"pngblip", "PNG"}, {"jpegblip", "JPEG"}, {"dibitmap", "DIB"}};
    for (const auto& [word, format] : formats) {
        if (!words.contains(word))
            continue;
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, format);
        // Qt keeps this limit for the whole process, so it also holds for images read elsewhere
        // afterwards.
        reader.setAllocationLimit(largestPictureMegabytes);
        return reader.read();
    }
    return {};
}

/// The size the group asks for, or the picture's own, no larger than the largest page.
QSizeF shownSize(PictureWords& words, QSizeF own)
{
    constexpr int fullScale = 100;
    // The goal is in twips and the scale in percent: a goal of 1440 at 50 gives the pixels of 720
    // twips. Missing words read as 0, which for a scale means 100.
    const auto extent = [&](std::string_view goal, std::string_view scale) {
        const int twips = std::clamp(words[goal], 0, largestPageTwips);
        return double(twips) / twipsPerPixel * (words[scale] > 0 ? words[scale] : fullScale) / fullScale;
    };
    // If either side comes out as zero, the picture's own size is taken for both.
    const QSizeF size(extent("picwgoal", "picscalex"), extent("pichgoal", "picscaley"));
    return withinLargestPage(size.isEmpty() ? own : size);
}

} // namespace

Embedded readRtfPicture(RtfTokenizer& tokens, std::size_t groupStart, PictureAllowance& allowance)
{
    using Type = RtfToken::Type;
    PictureWords words;
    QByteArray hex;
    QByteArray binary;
    RtfToken token = tokens.next();
    // The loop takes the group's closing brace too, so the caller must end the group itself.
    for (; token.type != Type::Close && token.type != Type::End; token = tokens.next()) {
        if (token.type == Type::Open)
            tokens.skipGroup();
        else if (token.type == Type::Word)
            words[token.text] = token.number.value_or(0);
        else
            (token.type == Type::Binary ? binary : hex).append(token.text.data(), qsizetype(token.text.size()));
    }

    Embedded record;
    // Line breaks among the hex digits do no harm, as fromHex passes over what is not a digit.
    record.picture = decodePicture(words, binary.isEmpty() ? QByteArray::fromHex(hex) : binary);
    if (record.isVisible() && allowance.admit(record.picture.size())) {
        const QSizeF own = record.picture.deviceIndependentSize();
        if (const QSizeF shown = shownSize(words, own); shown != own)
            record.size = shown;
    } else {
        record.picture = placeholderPicture();
        // Text without its closing brace would upset the nesting of the saved file, so an
        // unfinished group is not kept.
        if (token.type == Type::Close)
            record.foreignRtf = tokens.textSince(groupStart);
    }
    return record;
}

std::string pictureToRtf(const Embedded& record)
{
    if (!record.foreignRtf.empty())
        return record.foreignRtf;

    QBuffer png;
    record.picture.save(&png, "PNG");
    std::string rtf = fmt::format("{{\\pict\\pngblip\\picw{}\\pich{}\\picwgoal{}\\pichgoal{}", record.picture.width(),
                                  record.picture.height(), qRound(record.size.width() * twipsPerPixel),
                                  qRound(record.size.height() * twipsPerPixel));
    constexpr qsizetype bytesPerLine = 64;
    // Each line holds 64 bytes as 128 digits; 150 bytes make three lines, the last of 22 bytes.
    for (qsizetype at = 0; at < png.data().size(); at += bytesPerLine)
        rtf.append("\n").append(png.data().mid(at, bytesPerLine).toHex().constData());
    return rtf + '}';
}

} // namespace tavrik
