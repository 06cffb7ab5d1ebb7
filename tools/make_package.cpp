// Packs readable sources into an SIO package:  make_package OUTPUT.sio MEMBER...
//
// A member is "path|folder|kind": the file, the folder of the data root that receives it, and what becomes of it.
// In the RTF of a guide, <<PROGRAM>> becomes an Execute button that runs the program.

#include "data/sio_format.h"
#include "documents/marker.h"
#include "elements/attr_line.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <cstdlib>

using namespace tavrik;

namespace {

constexpr std::string_view programOpen = "<<";
constexpr std::string_view programClose = ">>";

[[noreturn]] void fail(std::string_view message, std::string_view subject)
{
    fmt::print(stderr, "make_package: {}: {}\n", message, subject);
    std::exit(EXIT_FAILURE);
}

/// It has no picture of its own, so the reader gives it the usual one.
std::string buttonRtf(std::string_view program, int number)
{
    const std::string payload = "<vqzt " + AttrLine(ElemType::Operator, "").set("cp", program).str() + "/>";
    const auto marker = ButtonMarker::make(payload, "", std::to_string(number), ButtonKind::Execute);
    return fmt::format("{{\\v {}{}}}", marker.head(), ButtonMarker::stopText);
}

std::string withButtons(std::string_view source)
{
    std::string rtf;
    int buttons = 0;
    for (std::size_t open = 0; (open = source.find(programOpen)) != std::string_view::npos;) {
        rtf += source.substr(0, open);
        source.remove_prefix(open + programOpen.size());
        const std::size_t close = source.find(programClose);
        if (close == std::string_view::npos)
            fail("a button does not end", source.substr(0, source.find('\n')));
        rtf += buttonRtf(trim(source.substr(0, close)), ++buttons);
        source.remove_prefix(close + programClose.size());
    }
    return rtf.append(source);
}

void appendMember(std::string& package, std::string_view member)
{
    const auto parts = split(member, '|');
    if (parts.size() != 3)
        fail("not path|folder|kind", member);
    const std::string path(parts[0]);
    const auto data = readFile(path);
    if (!data)
        fail("cannot read", path);
    const std::string entry = fmt::format("{};{};{}", fileNameOf(path), parts[1], parts[2]);
    appendSioRecord(package, entry, parseSioEntry(entry).kind == SioKind::Guide ? withButtons(*data) : *data);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        fail("usage", "make_package OUTPUT.sio MEMBER...");
    std::string package(sioHeader);
    for (int member = 2; member < argc; ++member)
        appendMember(package, argv[member]);

    const std::string output = argv[1];
    const auto file = deflateSio(package);
    if (!file || makeFolders(folderOf(output)) || writeFileAtomic(output, *file))
        fail("cannot write", output);
}
