/*
 * Saves text and bytes through one path: writeBuf normalises the path, writes atomically and
 * prints any failure, so callers need only the returned bool and should not report again.
 */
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

bool writeInForm(std::string_view text, const std::string& path, TextForm& form, std::string_view what)
{
    const FormedText formed = formText(text, form);
    if (!writeBuf(formed.bytes, path))
        return false;
    // Reached only after a successful write, so a failed save leaves the form's encoding
    // unchanged. A nonzero `missing` is the character that forced UTF-8.
    if (formed.missing) {
        std::string character;
        appendUtf8(character, formed.missing);
        printOutf("?Saved \"%s\" in UTF-8: %s, the encoding that %s was read in, has no \"%s\" (U+%04X).\n", path,
                  encodingName(form.encoding), what, character, static_cast<unsigned>(formed.missing));
        form.encoding = TextEncoding::Utf8;
    }
    return true;
}

void reportSaveFailure(std::string_view path, std::error_code error)
{
    printOutf("!%s\n", saveFailureText(path, error));
}

} // namespace tavrik
