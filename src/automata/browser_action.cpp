#include "automata/browser_action.h"

#include "automata/browser_link.h"
#include "elements/attr_line.h"
#include "elements/base64.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/scan.h"
#include "platform/text.h"
#include "shell/qt_text.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>

namespace tavrik {
namespace {

constexpr std::string_view eventMark = "^|^~";
constexpr int wantsReturnValue = 3;

struct BrowserEvent {
    std::string address;
    std::string attributes;

    std::string attribute(std::string_view name) const { return getMarkupAttr(attributes, name).value_or(""); }
};

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == "http" || url.scheme() == "https");
}

/// Finds a browser that shows the page or starts one, once in a run.
bool reachBrowser(RuleRun& run, const std::string& address)
{
    if (run.browserReached || browserShowsPage(address))
        return run.browserReached = true;
    resetBrowserSignal(BrowserSignal::Ready);
    QDesktopServices::openUrl(QUrl(toQString(address)));
    run.browserReached =
        waitForBrowserSignal(run, BrowserSignal::Ready, "report that a browser shows " + address).has_value();
    if (!run.browserReached)
        printOutf("!No browser reported showing %s in time; the run stops.\n", address);
    return run.browserReached;
}

/// The attributes with another text in the place of the recorded value.
std::string withValue(const BrowserEvent& event, std::string_view value)
{
    std::string attributes = event.attributes;
    const std::string recorded = event.attribute("value");
    const std::size_t start = attributes.find(recorded, attributes.find("value="));
    if (!recorded.empty() && start != std::string::npos)
        attributes.replace(start, recorded.size(), escapeText(value));
    return attributes;
}

/// A password is recorded packed, and the packing fills it up from an ETX character on.
void sendKey(const BrowserEvent& event)
{
    const std::string head = fmt::format("key 0 {:x} {}{} ", browserWindow, eventMark, event.address);
    if (event.attribute("type") != "password") {
        sendOutPipe(head + event.attributes);
        return;
    }
    const std::string padded = unpackText(event.attribute("value")).value_or("");
    sendOutPipe(head + withValue(event, padded.substr(0, padded.find('\x03'))), head + withValue(event, ""));
}

/// False when the run cannot go on.
bool replay(RuleRun& run, const BrowserEvent& event)
{
    const std::string tag = event.attribute("tag");
    if (tag == "BODY")
        return true;
    if (!isWebAddress(QUrl(toQString(event.address)))) {
        printOutf("!\"%s\" is not an http or https address.\n", event.address);
        return false;
    }
    if (tag == "HTML") {
        sendOutPipe(fmt::format("url 0 {:x} {}{}", browserWindow, eventMark, event.address));
        return true;
    }
    if (!reachBrowser(run, event.address) || event.attributes.empty())
        return false;
    sendKey(event);
    return true;
}

bool receiveReturnValue(RuleRun& run)
{
    const auto value = waitForBrowserSignal(run, BrowserSignal::ReturnValue, "send back the value of the page element");
    if (value)
        run.input.reset(*value);
    else
        printOut("Failed to receive a return value within 20 seconds.\n");
    return value.has_value();
}

} // namespace

AutoResult biBrowserAction(RuleRun& run, int row, const std::string&)
{
    const std::string title = elemTitle(row);
    const std::size_t mark = title.find(eventMark);
    if (mark == std::string::npos)
        return resultByPass(row);
    const std::string recorded = title.substr(mark + eventMark.size());
    const auto blank = std::ranges::find_if(recorded, [](unsigned char c) { return c <= ' '; });
    if (blank == recorded.end())
        return AutoResult::Failed;

    const BrowserEvent event{{recorded.begin(), blank}, {blank + 1, recorded.end()}};
    const bool awaitsValue = scanInt(event.attribute("tavrik")) == wantsReturnValue;
    // Before the event goes out, so that a quick answer is not lost.
    if (awaitsValue)
        resetBrowserSignal(BrowserSignal::ReturnValue);
    return replay(run, event) && (!awaitsValue || receiveReturnValue(run)) ? resultByPass(row) : AutoResult::Aborted;
}

} // namespace tavrik
