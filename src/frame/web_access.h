#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QNetworkAccessManager;

namespace tavrik {

/// The frame's fetches of web pages: one network manager for all of them, made at the first fetch, and how long a
/// page may take to arrive, which tests shorten.
class WebAccess {
public:
    WebAccess();
    WebAccess(const WebAccess&) = delete;
    WebAccess& operator=(const WebAccess&) = delete;
    /// Drops the fetches under way, whose answers then never come.
    ~WebAccess();

    QNetworkAccessManager& network();

    std::chrono::milliseconds slowestPage = std::chrono::seconds(20);

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};

/// Only http and https addresses are fetched.
bool isWebAddress(std::string_view address);

/// The body of a page, fetched while the window goes on drawing and a notice says what it waits for. Nothing when the
/// address is no web address, the server can't be reached or answers with an error, or the page is too large or too
/// slow.
std::optional<std::string> httpGet(WebAccess& web, std::string_view address, std::string_view agent);

/// The same without waiting: `done` runs on the GUI thread when the answer is in.
void httpGetLater(WebAccess& web, std::string_view address, std::string_view agent,
                  std::function<void(std::optional<std::string>)> done);

/// Writes a page into a file, replacing it in one step. False, with a message, when it fails; the file is then left
/// as it was.
bool httpGetFile(WebAccess& web, std::string_view address, const std::string& path);

/// A page as text; nothing, with a message, when it can't be fetched.
std::optional<std::string> httpGetText(WebAccess& web, std::string_view address);

} // namespace tavrik
