#pragma once

#include "model/model.h"

#include <array>
#include <optional>
#include <string_view>

namespace ormic {

struct NamedColor {
    const char *Name;
    TColor Value;
};

// The sixteen standard colours with their plain English names, in the
// order of the colour list.
inline constexpr std::array<NamedColor, 16> StandardColors{{
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
}};

// The thirteen colours a virus can have: the standard ones without black,
// silver and white, which would vanish against the field.
inline constexpr std::array<NamedColor, 13> VirusColors = [] {
    std::array<NamedColor, 13> colors{};
    std::size_t n = 0;
    for (const NamedColor &c : StandardColors)
        if (c.Value != 0x000000 && c.Value != 0xC0C0C0 && c.Value != 0xFFFFFF)
            colors[n++] = c;
    return colors;
}();

// The virus colour of the given name (exact, case-sensitive), if any.
constexpr std::optional<TColor> VirusColorNamed(std::string_view name)
{
    for (const NamedColor &c : VirusColors)
        if (name == c.Name)
            return c.Value;
    return std::nullopt;
}

// The name of a virus colour; nullptr for a colour that is none of them.
constexpr const char *VirusColorName(TColor color)
{
    for (const NamedColor &c : VirusColors)
        if (c.Value == color)
            return c.Name;
    return nullptr;
}

} // namespace ormic
