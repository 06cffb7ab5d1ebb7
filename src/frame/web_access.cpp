#include "frame/web_access.h"

#include "elements/file_output.h"
#include "elements/messages.h"
#include "platform/files.h"
#include "shell/qt_text.h"
#include "shell/shell.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <fmt/format.h>

namespace tavrik {

namespace {

using namespace std::chrono_literals;

constexpr qint64 largestPage = 16 << 20;

QNetworkAccessManager& network()
{
    // One for the process, made at the first fetch.
    static auto* manager = new QNetworkAccessManager;
    return *manager;
}

/// Starts a fetch that gives up when the page grows too large or takes too long. The reply deletes itself.
QNetworkReply* startFetch(std::string_view address, std::string_view agent)
{
    QNetworkRequest request(QUrl(toQString(address)));
    request.setHeader(QNetworkRequest::UserAgentHeader, toQString(agent));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network().get(request);
    QTimer::singleShot(slowestPage, reply, [reply] { reply->abort(); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > largestPage || total > largestPage)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    return reply;
}

std::optional<std::string> bodyOf(QNetworkReply& reply)
{
    if (reply.error() != QNetworkReply::NoError)
        return std::nullopt;
    QByteArray body = reply.readAll();
    if (body.size() > largestPage)
        return std::nullopt;
    return body.toStdString();
}

} // namespace

bool isWebAddress(std::string_view address)
{
    const QUrl url(toQString(address), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

std::optional<std::string> httpGet(std::string_view address, std::string_view agent)
{
    if (!isWebAddress(address))
        return std::nullopt;
    QPointer<QNetworkReply> reply = startFetch(address, agent);
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A notice lasts a few seconds, so it is renewed while the wait goes on.
        const auto start = std::chrono::steady_clock::now();
        const auto tell = [&] {
            const auto waited =
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
            shell().showNotice(fmt::format("Waiting for {} to answer: {} of at most {} seconds", address,
                                           waited.count(),
                                           std::chrono::duration_cast<std::chrono::seconds>(slowestPage).count()));
        };
        QTimer renewal;
        QObject::connect(&renewal, &QTimer::timeout, tell);
        renewal.start(1s);
        tell();
        // The user's clicks wait, so nothing starts another fetch or changes the documents meanwhile.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        shell().showNotice({});
    }
    return reply ? bodyOf(*reply) : std::nullopt;
}

void httpGetLater(std::string_view address, std::string_view agent,
                  std::function<void(std::optional<std::string>)> done)
{
    if (!isWebAddress(address)) {
        QTimer::singleShot(0, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    QNetworkReply* reply = startFetch(address, agent);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] { done(bodyOf(*reply)); });
}

std::optional<std::string> httpGetText(std::string_view address)
{
    auto body = httpGet(address, "TavRIKhttp");
    if (!body)
        printOutf("!  Notice: Unable to make server connection \"%s\".\n", address);
    return body;
}

bool httpGetFile(std::string_view address, const std::string& path)
{
    const auto body = httpGet(address, "TavRIKhttp");
    if (!body) {
        printOutf("!  Notice: Unable to make server connection \"%s\".\n", address);
        return false;
    }
    return writeBuf(*body, path);
}

} // namespace tavrik
