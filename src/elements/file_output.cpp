#include "elements/file_output.h"

#include "elements/messages.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace tavrik {

bool writeSz(std::string_view text, const std::string& path)
{
    return writeBuf(text, path);
}

bool writeBuf(std::string_view bytes, const std::string& path)
{
    const std::error_code error = writeFileAtomic(normalPath(path), bytes);
    if (error)
        reportSaveFailure(path, error);
    return !error;
}

void reportSaveFailure(std::string_view path, std::error_code error)
{
    printOutf("!%s\n", saveFailureText(path, error));
}

} // namespace tavrik
