/// The members of a Python object, and their members, as a tree.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

struct ObjectMember {
    std::string name;
    std::vector<std::string> members;
};

/// Reads the answer of the member query: one line per member, its name, a colon and its own members separated by
/// commas. Names beginning with "_" or "!", and the method wrappers' "im_" names, are left out.
std::vector<ObjectMember> parseMemberListing(std::string_view answer);

/// Shows the resources view with the browser for that object, or refreshes the browser that is open.
void showObjectBrowser(std::string_view path);
/// The sheets and the documents take the place of the resources view, and the browser goes with it.
void closeObjectBrowser();

} // namespace tavrik
