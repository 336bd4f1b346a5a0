/*
 * Checks the words of a command line and puts the parser's complaints into plain wording. The
 * validators refuse a bad value by returning a message and accept it by returning an empty string,
 * which is CLI11's convention. AddPlayOptions attaches them to the fields of a PlayOptions, which
 * the parser fills later, so that object must outlive the parsing. Seed and engine may be left
 * out; BatchSeed and BatchEngine settle them afterwards.
 */
#include "arena-cli/arguments.h"

#include "arena/csvfields.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

namespace ormic {

namespace {

// The option a CLI11 message starts with ("--runs: ..."), if it does.
std::string OptionOf(const std::string &message)
{
    // "--runs: 0 is not ..." has its first ": " at index 6 and gives "--runs". A message that does
    // not start with a dash gives an empty string, which ParseErrorText takes as no option named.
    const std::size_t colon = message.find(": ");
    return message.starts_with("-") && colon != std::string::npos ? message.substr(0, colon) : std::string();
}

// Refuses an empty value of `option`, saying what to give instead. No
// description: the help shows the option as it did.
CLI::Validator NotEmpty(const std::string &option, const std::string &empty, const std::string &give)
{
    const std::string refusal = empty + "; give " + give + " or leave " + option + " out";
    return CLI::Validator([refusal](std::string &text) { return text.empty() ? refusal : std::string(); }, "");
}

} // namespace

CLI::Validator WholeNumber(std::int64_t low, std::int64_t high)
{
    const std::string range = std::to_string(low) + " ... " + std::to_string(high);
    // The lambda holds its own copies of the limits and the text, since it runs during parsing,
    // long after this call has returned.
    return CLI::Validator(
        [low, high, range](std::string &text) -> std::string {
            // Spelled as the files spell numbers, so "--runs 010" is not taken for 10.
            return WholeField(std::string_view(text), low, high) ? std::string() : text + " is not a whole number " + range;
        },
        "INT " + range);
}

CLI::Validator SeedNumber()
{
    return CLI::Validator(
        [](std::string &text) -> std::string {
            // Tested before the number check, which would otherwise answer with a message that
            // starts with a blank.
            if (text.empty())
                return "an empty seed; give a whole number 0 ... 18446744073709551615, or leave --seed out for one from the clock";
            if (!WholeField<std::uint64_t>(text, 0, UINT64_MAX))
                return text + " is not a whole number 0 ... 18446744073709551615";
            return {};
        },
        "INT 0 ... 2^64 - 1");
}

CLI::Validator FileName(const std::string &option)
{
    return NotEmpty(option, "an empty file name", "a file name");
}

CLI::Validator ShardText(const std::string &option)
{
    return NotEmpty(option, "an empty shard", "K/M");
}

std::uint64_t BatchSeed(const std::string &text)
{
    if (text.empty())
        return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // from_chars leaves its target alone when it fails, so text that skipped SeedNumber could pass
    // silently as seed 0.
    std::uint64_t seed = 0;
    std::from_chars(text.data(), text.data() + text.size(), seed);  // SeedNumber checked it
    return seed;
}

void AddPlayOptions(CLI::App &command, PlayOptions &options)
{
    // hardware_concurrency may return 0 when the count is unknown; the floor of 1 keeps a worker.
    options.Threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    command.add_option("--turns", options.Turns, "turn limit of a run: its last turn is numbered T - 1")
        ->capture_default_str()
        ->check(WholeNumber(1, INT32_MAX));
    command.add_option("--seed", options.Seed, "batch seed 0 ... 2^64 - 1 (default: from the clock, printed)")
        ->check(SeedNumber());
    // The check refuses a typed 0, which leaves 0 free to mean "not given" in BatchEngine.
    command.add_option("--engine", options.EngineNumber,
                       "how turns draw: 2, one draw per decision (the default), or 1, as every run saved "
                       "before engine 2 was played; the run seeds differ too")
        ->check(WholeNumber(1, 2));
    command.add_option("--threads", options.Threads, "worker threads (default: every core)")
        ->check(WholeNumber(1, MaxThreads));
}

Engine BatchEngine(int given, std::optional<Engine> stopped)
{
    // A given number wins, then the engine of the stopped batch, then NewGames: 0 with a stopped
    // engine 1 stays on 1.
    if (given != 0)
        return static_cast<Engine>(given);
    return stopped.value_or(NewGames);
}

std::string ExtrasText(const std::vector<std::string> &extras)
{
    std::string text = extras.size() == 1 ? "unexpected argument:" : "unexpected arguments:";
    for (const std::string &word : extras)
        text += " " + word;
    return text;
}

std::string ParseErrorText(const CLI::ParseError &error, const std::vector<std::string> &words)
{
    const std::string message = error.what();
    const std::string option = OptionOf(message);
    // Other missing requirements fall through to the library's own message.
    if (dynamic_cast<const CLI::RequiredError *>(&error) && message.find("subcommand") != std::string::npos) {
        if (words.empty() || words.front().starts_with("-"))
            return "no command: give one of run, sweep, merge";
        return "unknown command \"" + words.front() + "\": the commands are run, sweep and merge";
    }
    if (dynamic_cast<const CLI::ArgumentMismatch *>(&error) && !option.empty()) {
        // Both cases share one exception type, so only CLI11's wording tells them apart; a library
        // update that rewords it would change the answer here.
        if (message.find("received") != std::string::npos)
            return option + ": given more than once; give it once";
        return option + ": needs a value";
    }
    if (dynamic_cast<const CLI::ConversionError *>(&error) && !option.empty())
        return option + ": not a number";
    // Validation messages are this program's own ("--runs: 0 is not a whole
    // number 1 ... 100000000"); a required argument is named as the help names it.
    return message;
}

} // namespace ormic
