#pragma once

#include <cstdint>

namespace tavrik {

/// A 32-bit word of the named bits `Bit`. Bits without a name survive, since the words are stored in files.
/// Several bits are written as a list: `flags.clear({ElemFlag::Selected, ElemFlag::Marked})`.
template <typename Bit>
class Flags {
public:
    constexpr Flags() = default;

    template <typename... More>
    constexpr Flags(Bit first, More... more) // NOLINT(google-explicit-constructor)
        : raw_((static_cast<std::uint32_t>(first) | ... | static_cast<std::uint32_t>(Bit{more})))
    {
    }

    static constexpr Flags fromRaw(std::uint32_t raw) { return Flags(static_cast<Bit>(raw)); }
    constexpr std::uint32_t raw() const { return raw_; }

    /// True when any of `bits` is set.
    constexpr bool has(Flags bits) const { return (raw_ & bits.raw_) != 0; }
    constexpr bool hasAll(Flags bits) const { return (raw_ & bits.raw_) == bits.raw_; }
    constexpr bool any() const { return raw_ != 0; }

    constexpr void set(Flags bits, bool on = true) { raw_ = on ? raw_ | bits.raw_ : raw_ & ~bits.raw_; }
    constexpr void clear(Flags bits) { raw_ &= ~bits.raw_; }
    constexpr void toggle(Flags bits) { raw_ ^= bits.raw_; }

    constexpr Flags without(Flags bits) const { return fromRaw(raw_ & ~bits.raw_); }
    constexpr Flags operator|(Flags bits) const { return fromRaw(raw_ | bits.raw_); }
    constexpr Flags operator&(Flags bits) const { return fromRaw(raw_ & bits.raw_); }
    constexpr bool operator==(const Flags&) const = default;

private:
    std::uint32_t raw_ = 0;
};

} // namespace tavrik
