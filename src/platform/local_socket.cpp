/*
 * Opens sequenced-packet Unix sockets and polls them for a server. Client and server get their
 * socket from one helper, which takes bind or connect as an argument, and a connected socket must
 * pass a user check to become a connection. The server keeps its listener and the peers that have
 * not spoken yet in one epoll set; a peer that speaks or hangs up leaves the set, and its
 * connection goes to the caller with the message or is dropped.
 */
#include "platform/local_socket.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

namespace tavrik {
namespace {

using Attach = int (*)(int, const sockaddr*, socklen_t);

/// A new socket, bound or connected to the path. An address holds about a hundred bytes, so it names the folder by
/// a descriptor.
Descriptor attachedSocket(const std::string& path, Attach attach, int flags)
{
    // For "/run/user/1000/app.sock" this is 15, and with the folder open as 5 the address becomes
    // "/proc/self/fd/5/app.sock". A path without "/" leaves an empty folder name, which fails to
    // open.
    const std::size_t nameStart = path.rfind('/') + 1;
    const Descriptor folder(::open(path.substr(0, nameStart).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const std::string shortPath = "/proc/self/fd/" + std::to_string(folder.get()) + "/" + path.substr(nameStart);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (!folder || shortPath.size() >= sizeof address.sun_path)
        return {};
    shortPath.copy(address.sun_path, shortPath.size());

    Descriptor socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | flags, 0));
    if (!socket || attach(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    return socket;
}

} // namespace

std::optional<LocalConnection> LocalConnection::connect(const std::string& path)
{
    return withOwnUser(attachedSocket(path, ::connect, 0));
}

std::optional<LocalConnection> LocalConnection::withOwnUser(Descriptor socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (!socket || ::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid())
        return std::nullopt;
    return LocalConnection(std::move(socket), peer.pid);
}

bool LocalConnection::send(std::string_view message)
{
    // A packet goes whole or not at all, so no count needs comparing. MSG_NOSIGNAL makes a
    // vanished peer a false result instead of a SIGPIPE.
    return TEMP_FAILURE_RETRY(::send(socket_.get(), message.data(), message.size(), MSG_NOSIGNAL)) >= 0;
}

std::optional<std::string> LocalConnection::receive()
{
    char first = 0;
    // Gives the packet's full length, say 300, and leaves it queued for the second call. An empty
    // packet gives 0, as a closed peer does.
    const ssize_t size = TEMP_FAILURE_RETRY(::recv(socket_.get(), &first, 1, MSG_PEEK | MSG_TRUNC));
    if (size <= 0)
        return std::nullopt;
    std::string message(static_cast<std::size_t>(size), '\0');
    if (TEMP_FAILURE_RETRY(::recv(socket_.get(), message.data(), message.size(), 0)) != size)
        return std::nullopt;
    return message;
}

std::optional<LocalServer> LocalServer::listen(const std::string& path)
{
    LocalServer server;
    server.path_ = path;
    server.listener_ = attachedSocket(path, ::bind, SOCK_NONBLOCK);
    server.watched_ = Descriptor(::epoll_create1(EPOLL_CLOEXEC));
    if (!server.listener_ || ::listen(server.listener_.get(), SOMAXCONN) != 0 || !server.watch(server.listener_.get()))
        return std::nullopt;
    return server;
}

LocalServer::~LocalServer()
{
    // Without a listener the path was never bound here, and a file of that name belongs to someone
    // else.
    if (listener_)
        ::unlink(path_.c_str());
}

bool LocalServer::watch(int descriptor)
{
    epoll_event event{.events = EPOLLIN, .data = {.fd = descriptor}};
    return ::epoll_ctl(watched_.get(), EPOLL_CTL_ADD, descriptor, &event) == 0;
}

bool LocalServer::acceptConnection()
{
    Descriptor socket(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!socket)
        return false;
    const int descriptor = socket.get();
    if (auto connection = LocalConnection::withOwnUser(std::move(socket)); connection && watch(descriptor))
        silent_.emplace(descriptor, std::move(*connection));
    // True even for a peer that was refused, so that `take` goes on to the next one waiting.
    return true;
}

std::optional<LocalServer::Call> LocalServer::take()
{
    epoll_event event{};
    while (::epoll_wait(watched_.get(), &event, 1, 0) == 1) {
        const int descriptor = event.data.fd;
        if (descriptor == listener_.get()) {
            if (!acceptConnection())
                break;
            continue;
        }
        ::epoll_ctl(watched_.get(), EPOLL_CTL_DEL, descriptor, nullptr);
        LocalConnection connection = std::move(silent_.extract(descriptor).mapped());
        if (auto message = connection.receive())
            return Call{std::move(*message), std::move(connection)};
    }
    return std::nullopt;
}

} // namespace tavrik
