#include "fuzz_support.h"

#include "diagrams/doc_loaders.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/file_output.h"
#include "elements/readers.h"
#include "elements/symbols.h"
#include "panels/venue_expansion.h"
#include "support/environment.h"
#include "support/headless_shell.h"

#include <QGuiApplication>

#include <clocale>
#include <memory>
#include <utility>

namespace tavrik::fuzz {
namespace {

std::unique_ptr<test::HeadlessShell> headless;
bool htmlTableRead = false;

} // namespace

void startFuzzing()
{
    if (headless)
        return;
    test::isolateProcess();
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static const QGuiApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    headless = std::make_unique<test::HeadlessShell>();
}

NodeId freshDocument()
{
    // The shell keeps what it is told; a long run would otherwise fill the memory with it.
    headless->trace.clear();
    headless->errors.clear();
    headless->report.clear();
    headless->commands.clear();
    headless->operationLines.clear();
    // Emptying the whole store takes milliseconds, so it happens now and then; in between, opening the document
    // anew frees the one that the last input made.
    static unsigned calls = 0;
    if (calls++ % 256 == 0) {
        resetStore();
        resetSymbols();
        htmlTableRead = false;
    }
    return initDocSlot(0, "doc", "doc");
}

void loadHtmlTable()
{
    if (std::exchange(htmlTableRead, true))
        return;
    initDocSlot(1, "tavrik", "tavrik");
    readElemFile(test::sourcePath("share/TOS/html4.xml"));
}

bool openAsDocument(std::string_view bytes, const std::string& fileName)
{
    static std::string path;
    if (path.empty() || !path.ends_with("/" + fileName))
        path = test::writeHomeFile(fileName, "");
    if (!writeBuf(bytes, path))
        return false;
    firstDocTab = 1;
    docSlotCount = 2;
    initDocSlot(1, path, path);
    if (!readDocTree(1))
        return false;
    curDocSlot = switchDoc(1);
    return expandVenue();
}

} // namespace tavrik::fuzz
