/// The bytes of an SIO package: one zlib stream that holds the header "SIO110AAAAA;" and then, for each member,
/// "transfer" § size § "path;folder;kind" § data, where § is the byte 0xA7.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

constexpr int sioVersion = 110;
constexpr std::string_view sioHeader = "SIO110AAAAA;";
constexpr std::size_t maxSioBytes = 512 * 1024 * 1024; ///< The most that a package may expand to.

enum class SioKind { File, Pad, Sheet, Venue, Report, Guide };

/// What becomes of one member.
struct SioEntry {
    std::string path; ///< Where the file was when the package was built.
    std::string folder;
    SioKind kind = SioKind::File;
    std::string argument; ///< The Pad's number, or the venue's panel to open.

    /// Members after a report or a guide are not loaded.
    bool endsLoad() const { return kind == SioKind::Report || kind == SioKind::Guide; }
};

struct SioMember {
    SioEntry entry;
    std::string_view data;
};

struct SioContents {
    std::vector<SioMember> members;
    bool moreAfterEnd = false; ///< Records follow the member that ends the load.
};

SioEntry parseSioEntry(std::string_view entry);
void appendSioRecord(std::string& package, std::string_view entry, std::string_view data);

/// The version that an expanded package's header states; nothing when it has no such header.
std::optional<int> sioVersionOf(std::string_view package);
/// The members of an expanded package, pointing into it; nothing when a record is damaged.
std::optional<SioContents> parseSioRecords(std::string_view package);

std::optional<std::string> deflateSio(std::string_view package);
/// Nothing when the stream is damaged or expands beyond `maxSioBytes`.
std::optional<std::string> inflateSio(std::string_view file);

} // namespace tavrik
