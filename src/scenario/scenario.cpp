// The error type and the file side of scenarios: reading and writing whole files.
#include "scenario/scenario.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace ormic {

namespace {

std::string Joined(const std::string &file, const std::string &place, const std::string &what)
{
    std::string line = file;
    for (const std::string *part : {&place, &what})
        if (!part->empty())
            line += (line.empty() ? "" : ": ") + *part;
    return line;
}

} // namespace

ScenarioError::ScenarioError(std::string file, std::string place, std::string what)
    : std::runtime_error(Joined(file, place, what)), file_(std::move(file)), place_(std::move(place)),
      what_(std::move(what))
{
}

Scenario ReadScenario(const std::filesystem::path &path)
{
    const std::string file = path.string();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw ScenarioError(file, "", "cannot read the file: it is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ScenarioError(file, "", "cannot read the file: " + std::generic_category().message(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw ScenarioError(file, "", "cannot read the file");
    return ParseScenario(text.str(), file);
}

void WriteScenario(const std::filesystem::path &path, const Scenario &scenario)
{
    const std::string file = path.string();
    std::string text;
    try {
        text = FormatScenario(scenario);
        ParseScenario(text, file);  // never leave a file behind that would not read back
    } catch (const ScenarioError &e) {
        throw ScenarioError(file, e.Place(), e.What());
    }
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw ScenarioError(file, "", "cannot write the file");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw ScenarioError(file, "", "cannot write the file: " + ec.message());
    }
}

} // namespace ormic
