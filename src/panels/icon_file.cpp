#include "panels/icon_file.h"

#include <QtEndian>

namespace tavrik {

namespace {

/// A reserved word of 0 and the type 1, followed by the number of images.
constexpr std::string_view signature{"\0\0\1\0", 4};
constexpr std::size_t headerSize = 6;
constexpr std::size_t entrySize = 16;
constexpr std::size_t sizeField = 8;
constexpr std::size_t offsetField = 12;

/// Entries may overlap, so a small file could otherwise ask for any amount of memory.
constexpr std::size_t maxImages = 64;

} // namespace

std::vector<std::string> splitIconFile(std::string_view bytes)
{
    std::vector<std::string> images;
    if (bytes.size() < headerSize || !bytes.starts_with(signature))
        return images;

    const std::size_t declared = qFromLittleEndian<quint16>(bytes.data() + signature.size());
    const std::size_t count = std::min({declared, (bytes.size() - headerSize) / entrySize, maxImages});
    for (std::size_t index = 0; index < count; ++index) {
        std::string image(bytes.substr(headerSize + index * entrySize, entrySize));
        const std::size_t size = qFromLittleEndian<quint32>(image.data() + sizeField);
        const std::size_t offset = qFromLittleEndian<quint32>(image.data() + offsetField);
        if (size == 0 || offset > bytes.size() || size > bytes.size() - offset)
            continue;
        qToLittleEndian<quint32>(headerSize + entrySize, image.data() + offsetField);
        images.push_back(image.append(bytes.substr(offset, size)));
    }
    return images;
}

} // namespace tavrik
