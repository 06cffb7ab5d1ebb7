#pragma once

#include "platform/file_lock.h"
#include "platform/local_socket.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;

namespace tavrik {

/// One workbench at a time owns a data root, or each would write its settings over the other's. The lock goes with
/// its process, however that ends; while it lives, another workbench that starts on the root can ask this one's window
/// to come forward.
class RootClaim {
public:
    enum class Outcome { Owned, SettingsKept, Ended };

    RootClaim();
    RootClaim(const RootClaim&) = delete;
    RootClaim& operator=(const RootClaim&) = delete;
    ~RootClaim();

    /// Claims the data root. When a running workbench holds it, asks whether to bring that one forward, which ends
    /// this start, or to go on without writing the settings files; when that one has ended meanwhile, this one owns the
    /// root. `comeForward` shows this one's window at the request of another.
    Outcome claim(std::function<void()> comeForward);

private:
    /// With the lock taken, listens for the requests of workbenches started later.
    Outcome own(const std::string& socket, std::function<void()> comeForward);

    std::optional<FileLock> lock_;
    std::optional<LocalServer> server_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace tavrik
