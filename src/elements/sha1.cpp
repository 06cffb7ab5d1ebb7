#include "elements/base64.h"

#include <array>
#include <bit>

namespace tavrik {

// SHA-1 as FIPS 180-1 defines it; the names and numbers are the standard's.

namespace {

constexpr size_t blockSize = 64;
constexpr size_t lengthSize = 8;

using HashWords = std::array<std::uint32_t, 5>;

void appendBigEndian(std::string& bytes, std::uint64_t value, size_t size)
{
    while (size-- > 0)
        bytes += static_cast<char>(value >> 8 * size);
}

std::string sha1Pad(std::string_view message)
{
    std::string padded = std::string(message) + '\x80';
    padded.append((blockSize - (padded.size() + lengthSize) % blockSize) % blockSize, '\0');
    appendBigEndian(padded, std::uint64_t{message.size()} * 8, lengthSize);
    return padded;
}

/// The function of a round, plus its constant.
std::uint32_t roundValue(size_t t, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    if (t < 20)
        return ((b & c) | (~b & d)) + 0x5A827999;
    if (t < 40)
        return (b ^ c ^ d) + 0x6ED9EBA1;
    if (t < 60)
        return ((b & c) | (b & d) | (c & d)) + 0x8F1BBCDC;
    return (b ^ c ^ d) + 0xCA62C1D6;
}

void sha1Transform(HashWords& hash, std::string_view block)
{
    std::array<std::uint32_t, 80> w{};
    for (size_t i = 0; i < blockSize; ++i)
        w[i / 4] = w[i / 4] << 8 | static_cast<unsigned char>(block[i]);
    for (size_t t = 16; t < w.size(); ++t)
        w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    HashWords state = hash;
    for (size_t t = 0; t < w.size(); ++t) {
        const auto [a, b, c, d, e] = state;
        state = {std::rotl(a, 5) + roundValue(t, b, c, d) + e + w[t], a, std::rotl(b, 30), c, d};
    }
    for (size_t i = 0; i < hash.size(); ++i)
        hash[i] += state[i];
}

} // namespace

std::string sha1B64(std::string_view bytes)
{
    HashWords hash = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const std::string padded = sha1Pad(bytes);
    for (size_t start = 0; start < padded.size(); start += blockSize)
        sha1Transform(hash, std::string_view(padded).substr(start, blockSize));
    std::string digest;
    for (const std::uint32_t word : hash)
        appendBigEndian(digest, word, sizeof word);
    return base64Encode(digest);
}

} // namespace tavrik
