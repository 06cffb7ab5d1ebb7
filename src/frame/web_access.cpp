/*
 * Fetches web pages through Qt's network classes, either waiting in a local event loop or calling
 * back later. startFetch puts the same limits of time and size on both kinds, and bodyOf turns a
 * finished reply into a body or nothing. httpGetText and httpGetFile add a message to httpGet for
 * the user. Fetches share the manager of one WebAccess, so destroying that object ends them.
 */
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

// In bytes: 16 << 20 is 16,777,216.
constexpr qint64 largestPage = 16 << 20;

/// Starts a fetch that gives up when the page grows too large or takes too long. The reply deletes itself.
QNetworkReply* startFetch(WebAccess& web, std::string_view address, std::string_view agent)
{
    QNetworkRequest request(QUrl(toQString(address)));
    request.setHeader(QNetworkRequest::UserAgentHeader, toQString(agent));
    // Together with the next attribute this bypasses the cache both ways: a page is neither read
    // from it nor stored in it.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A redirect from http to https is followed, one from https to http is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = web.network().get(request);
    // The reply is the timer's context object, so nothing fires once it is deleted. abort() makes
    // the reply finish with an error, which bodyOf turns into nothing.
    QTimer::singleShot(web.slowestPage, reply, [reply] { reply->abort(); });
    // The total is -1 while the server hasn't told the size, so the bytes received are checked as
    // well.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > largestPage || total > largestPage)
            reply->abort();
    });
    // Deletion waits for the event loop, so handlers of the same signal that are connected later
    // can still read the reply.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    return reply;
}

std::optional<std::string> bodyOf(QNetworkReply& reply)
{
    if (reply.error() != QNetworkReply::NoError)
        return std::nullopt;
    QByteArray body = reply.readAll();
    // Checks the size once more on the body itself, which doesn't depend on a progress signal
    // having come.
    if (body.size() > largestPage)
        return std::nullopt;
    return body.toStdString();
}

} // namespace

// Defined here like the destructor, because the header only declares QNetworkAccessManager and
// unique_ptr needs the complete type to delete it.
WebAccess::WebAccess() = default;

WebAccess::~WebAccess() = default;

QNetworkAccessManager& WebAccess::network()
{
    if (!manager_)
        manager_ = std::make_unique<QNetworkAccessManager>();
    return *manager_;
}

bool isWebAddress(std::string_view address)
{
    const QUrl url(toQString(address), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

std::optional<std::string> httpGet(WebAccess& web, std::string_view address, std::string_view agent)
{
    if (!isWebAddress(address))
        return std::nullopt;
    // The pointer turns null if the reply is deleted during the wait, and the last line then
    // returns nothing.
    QPointer<QNetworkReply> reply = startFetch(web, address, agent);
    // A reply that has already finished won't signal again, and waiting for it would not end.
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
                                           std::chrono::duration_cast<std::chrono::seconds>(web.slowestPage).count()));
        };
        QTimer renewal;
        // The timer lives in this block, so it can't call `tell` after the locals that it refers
        // to are gone.
        QObject::connect(&renewal, &QTimer::timeout, tell);
        renewal.start(1s);
        tell();
        // The user's clicks wait, so nothing starts another fetch or changes the documents meanwhile.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        shell().showNotice({});
    }
    return reply ? bodyOf(*reply) : std::nullopt;
}

void httpGetLater(WebAccess& web, std::string_view address, std::string_view agent,
                  std::function<void(std::optional<std::string>)> done)
{
    if (!isWebAddress(address)) {
        // Even a refused address is answered from the event loop, so `done` doesn't run before
        // this function has returned.
        QTimer::singleShot(0, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    QNetworkReply* reply = startFetch(web, address, agent);
    // The reply is the context object, so the callback goes with it and isn't called if the reply
    // is destroyed unfinished.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] { done(bodyOf(*reply)); });
}

std::optional<std::string> httpGetText(WebAccess& web, std::string_view address)
{
    // The result is empty for any cause, a refused address as much as a slow page, so the message
    // is the same for all.
    auto body = httpGet(web, address, "TavRIKhttp");
    if (!body)
        printOutf("!  Notice: Unable to make server connection \"%s\".\n", address);
    return body;
}

bool httpGetFile(WebAccess& web, std::string_view address, const std::string& path)
{
    const auto body = httpGet(web, address, "TavRIKhttp");
    if (!body) {
        printOutf("!  Notice: Unable to make server connection \"%s\".\n", address);
        return false;
    }
    return writeBuf(*body, path);
}

} // namespace tavrik
