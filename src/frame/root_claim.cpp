/*
 * Settles at start-up whether this process owns the data root, and keeps an owner reachable for
 * later starts. The lock is taken together with a note of the owner's process and socket. A start
 * that fails to get the lock reads that note, words its question from it and sends its request to
 * that socket. An owner listens there through a socket notifier, so requests are handled on the Qt
 * event loop.
 */
#include "frame/root_claim.h"

#include "frame/settings_files.h"
#include "platform/child_process.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/folders.h"
#include "ui/prompts.h"

#include <QSocketNotifier>

#include <fmt/format.h>

namespace tavrik {

namespace {

constexpr std::string_view lockFileName = "Temp/vqzt.lock";
constexpr std::string_view programTitle = "Tavrik";
/// What one workbench asks of the one that holds the data root.
constexpr std::string_view comeForwardRequest = "come forward";

/// What the holder of the lock leaves in it: its process and the socket where it takes requests.
struct Holder {
    std::string process;
    std::string socket;
};

// The note "4711\n/run/frame\n" gives process "4711" and socket "/run/frame". A missing line
// leaves its field empty, which inUseQuestion and askToComeForward both allow for.
Holder holderOf(const std::string& note)
{
    const std::vector<std::string_view> lines = split(note, '\n');
    return {lines.empty() ? "" : std::string(lines[0]), lines.size() > 1 ? std::string(lines[1]) : ""};
}

std::string inUseQuestion(const Holder& holder)
{
    const std::string who = holder.process.empty() ? "another Tavrik" : "Tavrik, process " + holder.process + ",";
    return fmt::format("The data folder \"{}\" is in use by {} which is still running.\n\nBring that window forward, "
                       "or start this one read-only for settings: it saves what you save, but not its own "
                       "settings, so that it does not write over those of the other.",
                       folders().szDataRoot, who);
}

// True means that the request was sent, not that the window came forward: no reply is awaited.
bool askToComeForward(const Holder& holder)
{
    auto connection = holder.socket.empty() ? std::nullopt : LocalConnection::connect(holder.socket);
    return connection && connection->send(comeForwardRequest);
}

} // namespace

RootClaim::RootClaim() = default;
RootClaim::~RootClaim() = default;

RootClaim::Outcome RootClaim::claim(std::function<void()> comeForward)
{
    const std::string path = joinPath(folders().szDataRoot, lockFileName);
    const std::string socket = joinPath(privateFolder(), "frame");
    const std::string ownNote = fmt::format("{}\n{}\n", currentProcessId(), socket);
    std::string note;
    // A holder that has just ended leaves the lock free, and no note.
    for (int attempt = 0; attempt < 2 && note.empty(); ++attempt) {
        lock_ = FileLock::take(path, ownNote);
        if (lock_)
            break;
        note = FileLock::holderNote(path);
    }
    if (lock_)
        return own(socket, std::move(comeForward));

    const Holder holder = holderOf(note);
    // The loop repeats only when the holder can't be reached and the lock is still taken. The note
    // isn't read again, so each round tries the same socket.
    for (;;) {
        const Answer answer = askTwoWays(programTitle, inUseQuestion(holder), "Bring Forward", "Start Read-Only");
        if (answer == Answer::No) {
            keepSettingsFiles();
            return Outcome::SettingsKept;
        }
        if (answer == Answer::Cancel || askToComeForward(holder))
            return Outcome::Ended;
        // The other one may have ended while the question was open: this one then starts as the owner.
        if ((lock_ = FileLock::take(path, ownNote)))
            return own(socket, std::move(comeForward));
        showMessage(programTitle, "That window does not answer. Start this one read-only for settings, or end "
                                  "that one first.");
    }
}

RootClaim::Outcome RootClaim::own(const std::string& socket, std::function<void()> comeForward)
{
    auto server = LocalServer::listen(socket);
    // Without a socket the claim still stands, as the lock alone decides ownership; later starts
    // then find nobody to ask.
    if (!server)
        return Outcome::Owned;
    server_.emplace(std::move(*server));
    // The notifier watches the server's descriptor, so the server is stored first. As the later
    // member, the notifier is also destroyed before it.
    notifier_ = std::make_unique<QSocketNotifier>(server_->descriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this, comeForward = std::move(comeForward)] {
        // One activation may stand for several waiting calls, so they are taken until none is
        // left. Other messages are dropped.
        while (auto call = server_->take())
            if (call->message == comeForwardRequest)
                comeForward();
    });
    return Outcome::Owned;
}

} // namespace tavrik
