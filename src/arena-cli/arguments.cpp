#include "arena-cli/arguments.h"

#include "arena/error.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

namespace ormic {

CLI::Validator WholeNumber(std::int64_t low, std::int64_t high)
{
    const std::string range = std::to_string(low) + " ... " + std::to_string(high);
    return CLI::Validator(
        [low, high, range](std::string &text) -> std::string {
            std::int64_t value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
                return text + " is not a whole number " + range;
            return {};
        },
        "INT " + range);
}

std::uint64_t BatchSeed(const std::string &text)
{
    if (text.empty())
        return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc() || end != text.data() + text.size())
        throw ArenaError("--seed: " + text + " is not a whole number 0 ... 18446744073709551615");
    return seed;
}

std::string ReadText(const std::filesystem::path &path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw ArenaError(path.string() + ": cannot read the file: it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ArenaError(path.string() + ": cannot read the file: " + std::generic_category().message(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw ArenaError(path.string() + ": cannot read the file");
    return text.str();
}

} // namespace ormic
