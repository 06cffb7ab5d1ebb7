/// The bytes of an SIO package: one zlib stream that holds the header "SIO110AAAAA;" and then, for each member,
/// "transfer" § size § "path;folder;kind" § data, where § is the byte 0xA7.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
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
/// The start of a record: its word, the size of its data, and the entry that names the member.
struct SioRecordHead {
    std::string_view word;
    std::size_t size = 0;
    std::string_view entry;
};
/// Cuts the head of the record that `rest` begins with off it, so that its data follows; nothing, and `rest` as it was,
/// until the whole head is in `rest` with a size that is a number.
std::optional<SioRecordHead> takeSioRecordHead(std::string_view& rest);
constexpr std::string_view sioMemberWord = "transfer";
constexpr std::string_view sioEndWord = "report";

/// The members of an expanded package, pointing into it; nothing when a record is damaged.
std::optional<SioContents> parseSioRecords(std::string_view package);

std::optional<std::string> deflateSio(std::string_view package);
/// Nothing when the stream is damaged or expands beyond `maxSioBytes`.
std::optional<std::string> inflateSio(std::string_view file);

/// Expands a package on a thread of its own. The bytes already expanded can be read meanwhile, from any thread: they
/// stay where they are until the expansion goes.
class SioExpansion {
public:
    explicit SioExpansion(std::string file);
    ~SioExpansion();
    SioExpansion(const SioExpansion&) = delete;
    SioExpansion& operator=(const SioExpansion&) = delete;

    /// Waits until more than `known` bytes have expanded, or the expansion has ended, and gives those expanded.
    std::string_view waitBeyond(std::size_t known) const;
    /// Waits for the end: the package, or nothing when the stream is damaged or expands beyond `maxSioBytes`.
    std::optional<std::string_view> whole() const;

private:
    void expand();

    std::string file_;
    std::unique_ptr<char[]> bytes_; ///< room for one more than the most, of which the pages expanded into are used
    mutable std::mutex mutex_;
    mutable std::condition_variable grown_;
    std::size_t expanded_ = 0;
    std::optional<bool> isWhole_; ///< once the expansion has ended
    std::atomic<bool> stopping_ = false;
    std::thread thread_; ///< last, so that it starts once the rest is ready
};

} // namespace tavrik
