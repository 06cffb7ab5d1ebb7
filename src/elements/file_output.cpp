#include "elements/file_output.h"

#include "elements/messages.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace tavrik {

bool writeSz(std::string_view text, const std::string& path)
{
    const std::error_code error = writeFileAtomic(normalPath(path), text);
    if (error)
        printOutf("!Cannot open the device 3\n%s: %s\n", path, error.message());
    return !error;
}

bool writeBuf(std::string_view bytes, const std::string& path)
{
    const std::error_code error = writeFileAtomic(normalPath(path), bytes);
    if (error)
        printOutf("!Cannot create file %s, Error: %d (0x%x)\n", path, error.value(), error.value());
    return !error;
}

} // namespace tavrik
