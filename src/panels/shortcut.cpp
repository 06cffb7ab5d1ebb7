#include "panels/shortcut.h"

#include "platform/files.h"
#include "platform/text.h"

#include <cstdint>

namespace tavrik {
namespace {

using namespace std::string_view_literals;

/// The header's size, 0x4C, and the class 00021401-0000-0000-C000-000000000046.
constexpr auto signature = "\x4C\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46"sv;
constexpr std::size_t headerSize = 76;
constexpr std::uint64_t hasTargetIdList = 0x1;
constexpr std::uint64_t hasLinkInfo = 0x2;
constexpr std::size_t wordSize = 2;
constexpr std::size_t dwordSize = 4;

/// A little-endian number. One that lies outside the file is so large that what it points at does too.
std::uint64_t numberAt(std::string_view bytes, std::uint64_t offset, std::size_t size)
{
    if (offset + size > bytes.size())
        return bytes.size();
    std::uint64_t value = 0;
    while (size-- > 0)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + size]);
    return value;
}

} // namespace

std::string resolveShortcut(const std::string& path)
{
    const std::string bytes = readFile(path).value_or("");
    if (!bytes.starts_with(signature))
        return {};
    const std::uint64_t flags = numberAt(bytes, signature.size(), dwordSize);
    if (!(flags & hasLinkInfo))
        return {};

    const std::uint64_t linkInfo =
        headerSize + (flags & hasTargetIdList ? wordSize + numberAt(bytes, headerSize, wordSize) : 0);
    const std::uint64_t volume = linkInfo + numberAt(bytes, linkInfo + dwordSize, dwordSize);
    const std::uint64_t target = volume + numberAt(bytes, volume, dwordSize);
    return target < bytes.size() ? decodeText(bytes.c_str() + target) : std::string();
}

} // namespace tavrik
