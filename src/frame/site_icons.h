/// The icons of the web sites that link elements point to.
#pragma once

#include "elements/types.h"
#include "frame/web_access.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace tavrik {

/// The site of a link's id: the scheme and the host of its first address, or the host from "www." on; empty when
/// the id holds no address.
std::string siteKeyOf(std::string_view id);

/// The fetches of site icons, one after the other. The frame holds it; an answer that comes after it has gone is
/// dropped.
class SiteIcons : public std::enable_shared_from_this<SiteIcons> {
public:
    /// The icons are fetched through `web`, which outlives the fetcher.
    explicit SiteIcons(WebAccess& web) : web_(web) {}

    /// Gives a link row its site's icon when the icon is known. Otherwise returns the site, which is then queued: its
    /// icon is fetched in the background and shown from the next expansion on. Empty when there is nothing to fetch.
    std::string siteKey(int row);

    /// The sites queued and not fetched yet.
    int pendingCount() const;

private:
    void fetchNext();
    void fetchThroughPage(const std::string& site);
    /// An icon that has no 16 x 16 image stores nothing, so that a later run tries again.
    void takeIcon(const std::string& site, std::string_view file);
    void finishSite(const std::string& site, Word handle);

    WebAccess& web_;
    std::deque<std::string> queue;
    bool fetching = false;
    int fetchedCount = 0;
};

} // namespace tavrik
