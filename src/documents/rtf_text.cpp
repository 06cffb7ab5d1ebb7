/*
 * Turns plain UTF-8 text and link addresses into RTF source. The hyperlink functions pass
 * addresses and tips through the same escaping as text, while the shown part must already be RTF.
 */
#include "documents/rtf_text.h"

#include <QString>
#include <fmt/format.h>

namespace tavrik {

std::string escapeRtf(std::string_view text)
{
    std::string rtf;
    rtf.reserve(text.size());
    for (const QChar character : QString::fromUtf8(text)) {
        const char16_t c = character.unicode();
        if (c == u'\\' || c == u'{' || c == u'}')
            rtf += {'\\', char(c)};
        else if (c == u'\n' || c == u'\v')
            rtf += "\\line ";
        else if (c == u'\t')
            rtf += "\\tab ";
        else if (c >= u' ' && c <= u'~')
            rtf += char(c);
        else if (c >= u'¡' && c <= u'ÿ') // the same numbers in Windows-1252, which every reader knows
            rtf += fmt::format("\\'{:02x}", int(c));
        else if (c != u'\r')
            rtf += fmt::format("\\u{}?", std::int16_t(c));
    }
    return rtf;
}

std::string rtfHyperlink(std::string_view address)
{
    return rtfHyperlink(address, escapeRtf(address));
}

std::string rtfHyperlink(std::string_view address, std::string_view shownRtf, std::string_view tip)
{
    std::string tipRtf;
    if (!tip.empty()) {
        std::string quoted;
        // Quotes are escaped for the field instruction first; escapeRtf then doubles that
        // backslash, so `"` is written as `\\"`.
        for (const char c : tip)
            quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
        tipRtf = fmt::format(" \\\\o \"{}\"", escapeRtf(quoted));
    }
    return fmt::format("{{\\field{{\\*\\fldinst HYPERLINK \"{}\"{}}}{{\\fldrslt {}}}}}", escapeRtf(address), tipRtf,
                       shownRtf);
}

} // namespace tavrik
