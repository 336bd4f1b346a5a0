#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace ormic {

// FNV-1a over 64 bits: the hash behind the short names of staged files, the
// scenario fingerprints of settings files and the batch digests. Files on
// disk carry its values, so it never changes.
class Fnv1a {
public:
    explicit Fnv1a(std::uint64_t seed = 0) : state_(0xCBF29CE484222325ull ^ seed) {}

    Fnv1a &Add(std::string_view bytes)
    {
        for (const unsigned char c : bytes) {
            state_ ^= c;
            state_ *= 0x100000001B3ull;
        }
        return *this;
    }

    std::uint64_t Value() const { return state_; }

    // Sixteen lower-case hexadecimal digits.
    static std::string Hex(std::uint64_t value)
    {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
        return text;
    }

private:
    std::uint64_t state_;
};

} // namespace ormic
