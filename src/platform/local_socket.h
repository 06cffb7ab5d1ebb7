#pragma once

// Unix sockets that carry whole messages between processes of one user. Both ends check the other's user.

#include "platform/descriptor.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

class LocalConnection {
public:
    static std::optional<LocalConnection> connect(const std::string& path);

    bool send(std::string_view message);
    /// Waits for the next message; nothing once the peer has gone.
    std::optional<std::string> receive();
    int peerProcessId() const { return peerProcessId_; }

private:
    friend class LocalServer;
    LocalConnection(Descriptor socket, int peerProcessId) : socket_(std::move(socket)), peerProcessId_(peerProcessId) {}
    static std::optional<LocalConnection> withOwnUser(Descriptor socket);

    Descriptor socket_;
    int peerProcessId_;
};

/// Takes one message from each connection. It never blocks, so a silent peer holds nobody up.
class LocalServer {
public:
    struct Call {
        std::string message;
        LocalConnection connection;
    };

    static std::optional<LocalServer> listen(const std::string& path);

    LocalServer(LocalServer&&) = default;
    ~LocalServer();

    /// The next message that has arrived, if any.
    std::optional<Call> take();
    /// Readable while `take` has work to do.
    int descriptor() const { return watched_.get(); }

private:
    LocalServer() = default;
    bool watch(int descriptor);
    bool acceptConnection();

    std::string path_;
    Descriptor listener_;
    Descriptor watched_;
    std::map<int, LocalConnection> silent_; ///< by descriptor
};

} // namespace tavrik
