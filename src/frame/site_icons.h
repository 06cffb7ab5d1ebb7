/// The icons of the web sites that link elements point to.
#pragma once

#include <string>
#include <string_view>

namespace tavrik {

/// The site of a link's id: the scheme and the host of its first address, or the host from "www." on; empty when
/// the id holds no address.
std::string siteKeyOf(std::string_view id);

/// Gives a link row its site's icon when the icon is known. Otherwise returns the site, which is then queued: its
/// icon is fetched in the background and shown from the next expansion on. Empty when there is nothing to fetch.
std::string siteKey(int row);

/// The sites queued and not fetched yet.
int pendingSiteCount();

/// Drops the queue and every answer still to come; the frame calls it as it goes.
void stopSiteFetches();

} // namespace tavrik
