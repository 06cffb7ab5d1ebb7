// Icon files as a web site serves them, split into images and decoded as the icon store does, and bitmaps as the
// documents insert them.
#include "fuzz_support.h"

#include "documents/document.h"
#include "documents/pictures.h"
#include "panels/icon_file.h"

#include <QByteArray>
#include <QImage>

using namespace tavrik;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::bytesOf(data, size);
    fuzz::freshDocument(); // empties what the messages left in the shell
    using namespace std::string_view_literals;
    for (const std::string& image : splitIconFile(bytes))
        QImage::fromData(QByteArray::fromStdString(std::string("\0\0\1\0\1\0"sv).append(image)), "ICO");
    Document document;
    loadDibFromBytes(document, bytes);
    return 0;
}
