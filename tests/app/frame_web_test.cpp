/*
 * Tests what the frame fetches from the web and what it does with links, against a server on this
 * machine, so that no outside site is needed. Most tests put a link into one work row with
 * setLink(), call the shell on that row, and then look at the row's icon, the documents, the
 * stored symbols or Trace. The server answers from its pages table and logs the requested paths,
 * so a test must fill the table before the call. Icons arrive later, and tests wait until none is
 * pending.
 */
#include "frame_test_support.h"
#include "loopback_server.h"

#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/slot_table.h"
#include "elements/xml_text.h"
#include "frame/frame.h"
#include "frame/site_icons.h"
#include "frame/web_access.h"
#include "frame/web_links.h"
#include "panels/element_icons.h"
#include "shell/shell.h"

#include <QDesktopServices>
#include <QTextBrowser>

namespace tavrik::test {

using testing::HasSubstr;
using testing::Not;

/// A work row that nothing else uses.
constexpr int linkRow = 78;

class FrameWeb : public FrameTest {
protected:
    FrameWeb()
    {
        writeLastRun({});
        start();
    }

    // Fills the work row anew. The icon goes back to 0, so that any other value found later was
    // set by the call under test.
    static void setLink(std::string_view id, std::string_view code = {}, int subtype = 0)
    {
        setElemId(linkRow, escapeText(id));
        setElemCode(linkRow, escapeText(code));
        elem(linkRow).subtype = subtype;
        elem(linkRow).icon = 0;
    }

    // As a member it is constructed before the constructor's body runs, so it exists before
    // start().
    LoopbackServer server;
};

TEST_F(FrameWeb, APageReplacesTheFileOnlyWhenItArrives)
{
    server.pages["/page.html"] = {200, "<p>fresh</p>"};
    server.pages["/gone"] = {500, "broken"};
    const std::string file = writeHomeFile("page.html", "stale");
    struct Case {
        std::string address;
        bool fetched;
        std::string content;
    };
    for (const Case& c :
         {Case{server.address("/missing"), false, "stale"}, Case{server.address("/gone"), false, "stale"},
          Case{"file://" + file, false, "stale"}, Case{"ftp://127.0.0.1/page.html", false, "stale"},
          Case{server.address("/page.html"), true, "<p>fresh</p>"}}) {
        clearTrace();
        EXPECT_EQ(httpGetFile(mainFrame().webAccess(), c.address, file), c.fetched) << c.address;
        EXPECT_EQ(readFile(file), c.content) << c.address;
        EXPECT_EQ(traceErrors().empty(), c.fetched) << c.address;
    }
}

// Needs no frame, and has a suite name of its own because GoogleTest does not let TEST and TEST_F
// share one.
TEST(FrameWebLinks, SitesAndAddressesAreTakenFromTheText)
{
    struct Case {
        std::string text, site, address;
    };
    for (const auto& [text, site, address] : {
             Case{"news ^~http://example.org/a/b?c", "http://example.org", "http://example.org/a/b?c"},
             Case{"see https://x.net/p more", "https://x.net", "https://x.net/p"},
             Case{"www.tavrik.org/guide", "www.tavrik.org", "www.tavrik.org/guide"},
             Case{"a plain sentence", "", ""},
             Case{"http:///nohost", "", "http:///nohost"},
         }) {
        EXPECT_EQ(siteKeyOf(escapeText(text)), site) << text;
        EXPECT_EQ(webAddressIn(text), address) << text;
    }
}

TEST_F(FrameWeb, ASiteKeepsTheSixteenPixelImageOfItsIcon)
{
    // The larger image comes first, so taking simply the first one would fail the width check.
    server.pages["/favicon.ico"] = {200, iconFileOf({32, 16})};
    setLink("news ^~" + server.address("/a/b"));
    // The first call only starts the fetch; the icon reaches the row with the second call, after
    // the wait.
    shell().siteKey(linkRow);
    ASSERT_TRUE(waitUntil([] { return mainFrame().siteIcons().pendingCount() == 0; }));

    const std::string site = server.address();
    EXPECT_TRUE(getSymbol(site, SymList::SiteIcons)) << "kept with the settings";
    shell().siteKey(linkRow);
    ASSERT_NE(elem(linkRow).icon, 0);
    EXPECT_EQ(iconImage(elem(linkRow).icon).width(), 16);
    EXPECT_EQ(server.requested, std::vector<std::string>{"/favicon.ico"}) << "each site is fetched once";
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(FrameWeb, AnIconThatThePageNamesIsFetchedAndASiteWithoutOneIsLeftAlone)
{
    server.pages["/"] = {200, R"(<head><link rel="Shortcut Icon" href="img/i.ico"></head>)"};
    server.pages["/img/i.ico"] = {200, iconFileOf({16})};
    setLink(server.address("/x"));
    shell().siteKey(linkRow);
    ASSERT_TRUE(waitUntil([] { return mainFrame().siteIcons().pendingCount() == 0; }));
    shell().siteKey(linkRow);
    EXPECT_NE(elem(linkRow).icon, 0);
    // The order shows the fallback: the usual icon path fails, the start page is read, and its
    // relative "img/i.ico" is resolved against the site's root.
    EXPECT_EQ(server.requested, (std::vector<std::string>{"/favicon.ico", "/", "/img/i.ico"}));

    // The same server under another host name counts as a different site, so the icon fetched
    // above does not apply. The stored "_" marks it as having none.
    const std::string other = fmt::format("http://localhost:{}", server.port());
    putSymbol(other, "_", SymList::SiteIcons);
    setLink(other + "/y");
    shell().siteKey(linkRow);
    EXPECT_EQ(mainFrame().siteIcons().pendingCount(), 0) << "a site known to have no icon";
    EXPECT_EQ(elem(linkRow).icon, 0);
}

TEST_F(FrameWeb, AFileLinkLoadsTheWebPageAsADocument)
{
    server.pages["/page.html"] = {200, "<html><body><p>Findings</p></body></html>"};
    const std::string link = fmt::format("file://127.0.0.1:{}/page.html", server.port());
    setLink("page", link);
    // userEnd is the slot that the next document gets, so after the load the new one is found at
    // this number.
    const DocSlotId before = documents().userEnd;
    shell().openWebLink(linkRow);
    ASSERT_EQ(documents().userEnd, before + 1);
    EXPECT_EQ(documents().name(before), server.address("/page.html"));
    EXPECT_EQ(traceErrors(), "");

    server.pages.clear();
    shell().openWebLink(linkRow);
    EXPECT_EQ(documents().userEnd, before + 1) << "no page, no document";
    EXPECT_THAT(traceErrors(), HasSubstr("Unable to make server connection"));
}

TEST_F(FrameWeb, AWebAddressOpensInTheBrowserAndIsRemembered)
{
    QTextBrowser browser; // stands in for the desktop's browser
    for (const char* scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(scheme, &browser, "setSource");
    // The text after the blank is cut off, a missing scheme is opened as http, and the address is
    // remembered without its scheme.
    for (const auto& [text, opened, remembered] : {
             std::tuple{"see http://127.0.0.1:1/a?b=c and more", "http://127.0.0.1:1/a?b=c", "127.0.0.1:1/a?b=c"},
             std::tuple{"www.example.org/guide", "http://www.example.org/guide", "www.example.org/guide"},
         }) {
        setLink("link", text);
        shell().openWebLink(linkRow);
        EXPECT_EQ(browser.source().toString().toStdString(), opened);
        EXPECT_EQ(getSymbol(remembered, SymList::WebAddresses), "") << remembered;
    }
    // The handlers hold for the whole process, so they must go before the local browser does, or
    // later tests would meet them.
    for (const char* scheme : {"http", "https"})
        QDesktopServices::unsetUrlHandler(scheme);
}

// A number beyond what a node number holds ended the program.
TEST_F(FrameWeb, AStorePathStartsAtTheNodeItNumbers)
{
    setLink("path", fmt::format("/{:x}*", documents().root(documents().shown).word()));
    clearTrace();
    shell().openWebLink(linkRow);
    EXPECT_THAT(trace(), Not(HasSubstr("No document holds")));

    // A 1 and twenty f digits make 21 hexadecimal digits, a value of 81 bits that no 64-bit number
    // can hold.
    setLink("path", "/1" + std::string(20, 'f') + "/a");
    clearTrace();
    shell().openWebLink(linkRow);
    EXPECT_THAT(trace(), HasSubstr("No document holds"));
}

TEST_F(FrameWeb, ATextLinkIsIndexedByItsWords)
{
    setLink("notes", "Rivers rivers and lakes, rivers");
    shell().openWebLink(linkRow);
    const std::vector<std::string> listing = slotRow(34).texts();
    ASSERT_FALSE(listing.empty());
    // "rivers" occurs three times when case is ignored and the other words once, so it leads the
    // listing.
    EXPECT_THAT(listing.front(), testing::StartsWith("rivers"));
    EXPECT_TRUE(frequencyListing("").empty()) << "a text without words lists nothing";
}

} // namespace tavrik::test
