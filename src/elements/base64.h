#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

constexpr std::string_view base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// The value of a character of the alphabet, -1 for any other.
int b64Digit(char c);
std::string base64Encode(std::string_view bytes);

/// Twelve bits as two characters of the alphabet, and back; -1 when the text does not begin with two of them.
std::string encodeToken(int code);
int decodeToken(std::string_view text);

/// Run-length packs 16-bit words, three characters to a code.
std::string packWords(std::span<const std::uint16_t> words);
/// Packs a text as little-endian words; an odd length is filled up with a zero byte.
std::string packText(std::string_view text);

/// Three characters can stand for hundreds of words, so unpacking has a limit.
constexpr size_t defaultUnpackCapacity = size_t{1} << 25;

/// The words of a packed text; none when there would be more than `capacity`.
std::optional<std::vector<std::uint16_t>> unpackWords(std::string_view packed, size_t capacity = defaultUnpackCapacity);
/// The unpacked words as little-endian bytes.
std::optional<std::string> unpackBytes(std::string_view packed);
/// The text that packText packed, up to its first zero byte; none when it is too long.
std::optional<std::string> unpackText(std::string_view packed);

/// The SHA-1 digest as 28 characters of base 64.
std::string sha1B64(std::string_view bytes);

} // namespace tavrik
