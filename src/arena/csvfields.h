#pragma once

#include <charconv>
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

// A whole decimal field within [low, high], or nothing: no sign, no spaces,
// nothing after the digits.
template <typename T>
std::optional<T> WholeField(std::string_view field, T low, T high)
{
    T value{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc() || end != field.data() + field.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace ormic
