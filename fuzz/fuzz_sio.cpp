// SIO packages: the compressed stream, its records, and unpacking them under the data root, which no member may
// leave.
#include "fuzz_support.h"

#include "data/sio_package.h"
#include "elements/file_output.h"
#include "platform/paths.h"
#include "shell/folders.h"
#include "support/environment.h"

#include <cstdlib>
#include <filesystem>

using namespace tavrik;

namespace {

std::string packageFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startFuzzing();
    packageFile = test::writeHomeFile("fuzz.sio", "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::bytesOf(data, size);
    parseSioRecords(bytes);
    const std::optional<std::string> package = inflateSio(bytes);
    if (!package)
        return 0;
    parseSioRecords(*package);

    fuzz::freshDocument();
    if (!writeBuf(bytes, packageFile))
        return 0;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folders().szDataRoot);
    for (const SioFile& written : unpackSioFile(packageFile).value_or(std::vector<SioFile>())) {
        const std::filesystem::path where = std::filesystem::weakly_canonical(written.path);
        const auto [rootEnd, whereAt] = std::mismatch(root.begin(), root.end(), where.begin(), where.end());
        if (rootEnd != root.end())
            std::abort(); // a member was written outside the data root
        std::error_code ignored;
        std::filesystem::remove(where, ignored);
    }
    return 0;
}
