#pragma once

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <fmt/format.h>

#include <map>
#include <string>

namespace tavrik::test {

/// An HTTP server on the loopback interface, in the test's own thread, that answers each path with a fixed page.
class LoopbackServer {
public:
    struct Page {
        int status = 200;
        std::string body;
    };

    LoopbackServer()
    {
        // No port is given, so the system picks a free one, which port() tells.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(*socket); });
        });
    }

    int port() const { return server_.serverPort(); }
    std::string address(std::string_view path = {}) const { return fmt::format("http://127.0.0.1:{}{}", port(), path); }

    // The key is the request's target as sent, with its leading slash and any query.
    std::map<std::string, Page> pages;
    std::vector<std::string> requested;

private:
    void answer(QTcpSocket& socket)
    {
        // A request can come in pieces: they gather here until the blank line that ends the
        // headers.
        request_ += socket.readAll().toStdString();
        const std::size_t end = request_.find("\r\n\r\n");
        if (end == std::string::npos)
            return;
        // Of "GET /a.ico HTTP/1.1" this takes what lies between the first two blanks, "/a.ico".
        const std::size_t start = request_.find(' ') + 1;
        const std::string path = request_.substr(start, request_.find(' ', start) - start);
        request_.clear();
        requested.push_back(path);
        const auto found = pages.find(path);
        const Page page = found == pages.end() ? Page{404, "no such page"} : found->second;
        socket.write(QByteArray::fromStdString(fmt::format("HTTP/1.1 {} X\r\nContent-Length: {}\r\n"
                                                           "Connection: close\r\n\r\n{}",
                                                           page.status, page.body.size(), page.body)));
        // Qt closes the socket only after the written answer has gone out.
        socket.disconnectFromHost();
    }

    QTcpServer server_;
    std::string request_;
};

/// An icon file with one square image for each side, filled with a colour.
inline std::string iconFileOf(std::initializer_list<int> sides)
{
    std::vector<std::string> images;
    for (const int side : sides) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "bmp").write(image);
        // The icon's own form of a bitmap: the header without the file header, twice the height, and an AND mask.
        std::string dib = buffer.data().mid(14).toStdString();
        // The height stands 8 bytes into the bitmap header.
        qToLittleEndian<qint32>(side * 2, dib.data() + 8);
        // The mask has one bit per pixel, in rows padded to 4 bytes: a side of 48 takes 8 bytes a
        // row, 384 in all.
        dib.append(static_cast<std::size_t>(side * ((side + 31) / 32) * 4), '\0');
        images.push_back(std::move(dib));
    }
    std::string file(6, '\0');
    file[2] = 1;
    file[4] = static_cast<char>(images.size());
    // The images follow the 6-byte header and the 16-byte entries, so with two images the first
    // starts at 38.
    std::size_t offset = 6 + 16 * images.size();
    auto side = sides.begin();
    for (const std::string& image : images) {
        std::string entry(16, '\0');
        // A side of 256 becomes 0 in the byte, which is how the format writes 256.
        entry[0] = entry[1] = static_cast<char>(*side++);
        entry[4] = 1;
        entry[6] = 32;
        qToLittleEndian<quint32>(static_cast<quint32>(image.size()), entry.data() + 8);
        qToLittleEndian<quint32>(static_cast<quint32>(offset), entry.data() + 12);
        offset += image.size();
        file += entry;
    }
    for (const std::string& image : images)
        file += image;
    return file;
}

} // namespace tavrik::test
