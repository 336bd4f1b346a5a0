#pragma once

#include "files/fnv1a.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ormic {

// A 64-bit hash that tells a batch's files and rows from another batch's
// and from a hand edit. It guards against mistakes, not against forgery.
class Digest {
public:
    explicit Digest(std::uint64_t seed = 0) : hash_(seed) {}

    Digest &Add(std::string_view bytes)
    {
        hash_.Add(bytes);
        return *this;
    }

    // FNV-1a's state, mixed so that nearby inputs give unrelated values.
    std::uint64_t Value() const
    {
        std::uint64_t z = hash_.Value() + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    static std::string Hex(std::uint64_t value) { return Fnv1a::Hex(value); }

    // The value Hex wrote: exactly sixteen hexadecimal digits, or nothing.
    static std::optional<std::uint64_t> ParseHex(std::string_view text)
    {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
        if (text.size() != 16 || error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return value;
    }

private:
    Fnv1a hash_;
};

} // namespace ormic
