#pragma once

#include <charconv>
#include <cstdio>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

namespace ormic {

// The comma-separated fields of one line of the arena's files, which never
// quote: no field they write can hold a comma.
inline std::vector<std::string_view> CsvFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos)
            return fields;
        line.remove_prefix(comma + 1);
    }
}

// A whole decimal field within [low, high], or nothing. Only the form the
// arena writes is read: digits alone, no sign (not even "-0"), no leading
// zero ("0" itself but never "07"), no spaces, nothing after the digits; so
// every number has one spelling, and a file that reads back also compares.
template <typename T>
std::optional<T> WholeField(std::string_view field, T low, T high)
{
    if (field.empty() || field.front() < '0' || field.front() > '9' || (field.front() == '0' && field.size() > 1))
        return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// A number with a fixed count of decimals, as the arena's files write it.
inline std::string Decimals(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace ormic
