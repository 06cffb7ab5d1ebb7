/*
 * Gives link rows the icon of the site they point to, taken from a decoded handle, from a stored
 * image or from the network. siteKey tries these sources in turn and queues a site that none of
 * them settles. fetchNext asks for one site at a time, first for its favicon.ico and, when that
 * fails, for the icon named by the site's own page. Every answer that finds the object alive leads
 * back to fetchNext, so the queue drives itself until it is empty. Results live in two symbol
 * lists: packed images in SiteIcons, and hexadecimal handles in DecodedIcons, where 0 records that
 * no icon was found.
 */
#include "frame/site_icons.h"

#include "elements/base64.h"
#include "elements/element_rows.h"
#include "elements/symbols.h"
#include "elements/xml_text.h"
#include "frame/web_access.h"
#include "panels/element_icons.h"
#include "panels/icon_file.h"
#include "shell/shell.h"

#include <QtEndian>

#include <deque>
#include <fmt/format.h>

namespace tavrik {

namespace {

constexpr std::string_view addressMark = "^~";
// A stored entry equal to this settles the site as having no icon, and nothing is fetched for it.
constexpr std::string_view noIcon = "_";
// A stored entry that begins with this counts as unknown, so the site is queued once more.
constexpr std::string_view fetchAgain = "#";
constexpr std::string_view agent = "TavRIKicon";

/// A body this short is an error page, not an icon.
constexpr std::size_t smallestIcon = 190;
constexpr std::size_t largestPageRead = 32758;
constexpr int repaintEvery = 8;
constexpr char sixteenBySixteen[] = {16, 16};

std::string entryAndImageOf16(std::string_view file)
{
    // The first two bytes of an icon entry are its width and height. The first image that matches
    // wins, and an empty result means that the file has no image of this size.
    for (const std::string& image : splitIconFile(file))
        if (image.size() >= 2 && image[0] == sixteenBySixteen[0] && image[1] == sixteenBySixteen[1])
            return image;
    return {};
}

bool isIconFile(std::string_view file)
{
    // An .ico file opens with a zero word and the type 1, both little-endian. The length 4 is
    // given explicitly because the literal starts with a null byte and would otherwise count as
    // empty.
    return file.size() >= smallestIcon && file.starts_with(std::string_view("\0\0\1\0", 4));
}

void remember(const std::string& site, Word handle)
{
    putSymbol(site, fmt::format("{:x}", handle), SymList::DecodedIcons);
}

std::vector<std::uint16_t> wordsOf(std::string_view bytes)
{
    // An odd last byte gets a zero partner: 5 bytes become 3 words, and decoding them later gives
    // 6 bytes. The byte order is fixed as little-endian, so decodeKnown restores the same bytes on
    // any machine.
    std::vector<std::uint16_t> words((bytes.size() + 1) / 2);
    std::string even(bytes);
    even.resize(words.size() * 2, '\0');
    qFromLittleEndian<quint16>(even.data(), static_cast<qsizetype>(words.size()), words.data());
    return words;
}

/// A site known from "www." alone is asked for over http.
std::string addressOf(const std::string& site, std::string_view rest = {})
{
    std::string address = site.starts_with("www.") ? "http://" + site : site;
    return address.append(rest);
}

/// The icon that the page names as its shortcut icon; empty when none, or when that is an https address.
std::string iconLinkIn(const std::string& site, std::string page)
{
    page.resize(std::min(page.size(), largestPageRead));
    // The search runs on a lower-case copy, but the link is cut from the original page because
    // paths can depend on case. Offsets fit both, since the conversion works byte by byte.
    std::string lower = page;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::size_t shortcut = lower.find("shortcut icon");
    const std::size_t href = shortcut == std::string::npos ? shortcut : lower.find("href=", shortcut);
    if (href == std::string::npos)
        return {};
    const std::size_t open = page.find('"', href);
    if (open == std::string::npos)
        return {};
    // When the closing quote is missing, for instance because the page was cut at largestPageRead,
    // the rest of the text is taken as the link.
    const std::size_t close = page.find('"', open + 1);
    const std::string link = page.substr(open + 1, close == std::string::npos ? close : close - open - 1);
    if (link.find("http://") != std::string::npos)
        return link;
    if (link.find("www.") != std::string::npos)
        return link.starts_with("www.") ? "http://" + link : link;
    if (link.empty() || link.find("https://") != std::string::npos)
        return {};
    // A relative link is resolved against the host, not against a folder of the page: "img/a.ico"
    // becomes the site followed by "/img/a.ico".
    return link.starts_with('/') ? addressOf(site, link) : addressOf(site, "/" + link);
}
// Reverses the packing done in takeIcon. An entry that cannot be unpacked gives 0 and is not
// remembered, so the next call tries it again.
Word decodeKnown(const std::string& site, std::string_view packed)
{
    const auto words = unpackWords(packed);
    if (!words)
        return 0;
    std::string bytes(words->size() * 2, '\0');
    qToLittleEndian<quint16>(words->data(), static_cast<qsizetype>(words->size()), bytes.data());
    const Word handle = storeIcon(site, bytes);
    remember(site, handle);
    return handle;
}
} // namespace

// Remembers a handle of 0 as well, which keeps siteKey from queueing a site without an icon again
// while DecodedIcons holds it.
void SiteIcons::finishSite(const std::string& site, Word handle)
{
    remember(site, handle);
    // Repaints are grouped: if ten sites wait in one run that starts from a count of 0, the
    // diagram is redrawn after the eighth and again after the tenth, when the queue is empty.
    if (++fetchedCount % repaintEvery == 0 || queue.empty())
        shell().redraw(Pane::Diagram);
    fetchNext();
}

void SiteIcons::takeIcon(const std::string& site, std::string_view file)
{
    const std::string image = entryAndImageOf16(file);
    if (image.empty()) {
        // The queue has to be moved on here too, since finishSite, which normally does it, is
        // passed over.
        fetchNext();
        return;
    }
    putSymbol(site, packWords(wordsOf(image)), SymList::SiteIcons);
    finishSite(site, storeIcon(site, image));
}

void SiteIcons::fetchThroughPage(const std::string& site)
{
    // The answer holds only a weak reference, so a pending request does not keep the object alive.
    // This needs the object to be owned by a shared_ptr; otherwise the reference is empty and each
    // answer is dropped.
    httpGetLater(web_, addressOf(site), agent, [self = weak_from_this(), site](std::optional<std::string> page) {
        const auto icons = self.lock();
        if (!icons)
            return;
        const std::string link = page ? iconLinkIn(site, *page) : std::string();
        if (link.empty())
            return icons->finishSite(site, 0);
        httpGetLater(icons->web_, link, agent, [self, site](std::optional<std::string> icon) {
            const auto icons = self.lock();
            if (!icons)
                return;
            if (icon && isIconFile(*icon))
                return icons->takeIcon(site, *icon);
            icons->finishSite(site, 0);
        });
    });
}

void SiteIcons::fetchNext()
{
    // Cleared before the loop, because all remaining sites may turn out to be settled. Then no
    // request is under way, and siteKey must be able to start the next one.
    fetching = false;
    while (!queue.empty()) {
        std::string site = std::move(queue.front());
        queue.pop_front();
        // A site leaves the queue when its request starts, so siteKey can queue it a second time
        // before the answer comes. This check drops that second entry once the first has been
        // settled.
        if (getSymbol(site, SymList::DecodedIcons))
            continue;
        const auto known = getSymbol(site, SymList::SiteIcons);
        if (known && !known->starts_with(fetchAgain))
            continue;
        fetching = true;
        httpGetLater(web_, addressOf(site, "/favicon.ico"), agent,
                     [self = weak_from_this(), site](std::optional<std::string> icon) {
                         const auto icons = self.lock();
                         if (!icons)
                             return;
                         if (icon && isIconFile(*icon))
                             return icons->takeIcon(site, *icon);
                         icons->fetchThroughPage(site);
                     });
        return;
    }
}

std::string siteKeyOf(std::string_view id)
{
    std::string plain = plainText(id);
    if (const std::size_t mark = plain.find(addressMark); mark != std::string::npos)
        plain.erase(0, mark + addressMark.size());
    std::size_t start = std::string::npos;
    std::size_t host = 0;
    for (const std::string_view scheme : {"http://", "https://"})
        if (start = plain.find(scheme); start != std::string::npos) {
            host = start + scheme.size();
            break;
        }
    if (start == std::string::npos && (start = plain.find("www.")) != std::string::npos)
        host = start;
    if (start == std::string::npos)
        return {};
    std::size_t end = host;
    // The host ends at a slash, a blank, a control character or the end of the text. The cast
    // keeps bytes above 127, which would be negative where char is signed and would cut the name
    // short.
    while (end < plain.size() && plain[end] != '/' && static_cast<unsigned char>(plain[end]) > ' ')
        ++end;
    return end == host ? std::string() : plain.substr(start, end - start);
}
std::string SiteIcons::siteKey(int row)
{
    const std::string site = siteKeyOf(getElemId(row));
    if (site.empty())
        return {};
    if (const auto decoded = getSymbol(site, SymList::DecodedIcons)) {
        // The base must match the hexadecimal form that remember writes. A handle of 0 leaves the
        // row's icon as it is.
        const Word handle = static_cast<Word>(std::stoul(*decoded, nullptr, 16));
        if (handle != 0)
            elem(row).icon = handle;
        return {};
    }
    const auto known = getSymbol(site, SymList::SiteIcons);
    if (known && *known == noIcon)
        return {};
    if (known && !known->starts_with(fetchAgain)) {
        if (const Word handle = decodeKnown(site, *known); handle != 0)
            elem(row).icon = handle;
        return {};
    }
    // Many rows can point to one site, so it is queued only once.
    if (std::find(queue.begin(), queue.end(), site) == queue.end())
        queue.push_back(site);
    if (!fetching)
        fetchNext();
    return site;
}
int SiteIcons::pendingCount() const
{
    // The site whose request is under way has already left the queue and is added here: three
    // waiting and one under way give 4.
    return static_cast<int>(queue.size()) + (fetching ? 1 : 0);
}

} // namespace tavrik
