// The error type and the file side of scenarios: reading and writing whole files.
#include "scenario/scenario.h"

#include "files/files.h"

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

// A file error's line without the file's name in front, which the
// scenario error puts there itself.
std::string Unnamed(const FileError &e, const std::string &file)
{
    std::string what = e.what();
    if (what.starts_with(file + ": "))
        what.erase(0, file.size() + 2);
    return what;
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
    std::string text;
    try {
        text = ReadWholeFile(path);
    } catch (const FileError &e) {
        throw ScenarioError(file, "", Unnamed(e, file));
    }
    return ParseScenario(text, file);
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
    try {
        WriteFileAtomically(path, text);
    } catch (const FileError &e) {
        throw ScenarioError(file, "", Unnamed(e, file));
    }
}

} // namespace ormic
