#pragma once

#include <QString>

#include "model/engine.h"

#include <cstdint>
#include <optional>
#include <variant>

class QCommandLineParser;

namespace ormic {

// What the window starts with: a scenario to open, and the seed to open it
// with and the engine to play it by, which make the window replay the
// arena's run of that seed.
struct StartOptions {
    QString Scenario;
    std::optional<std::uint64_t> Seed;
    Engine Rules = NewGames;
};

// Declares `ormic [SCENARIO] [--seed S] [--engine N]` with help and version
// on parser.
void DeclareOptions(QCommandLineParser &parser);

// The start options of a parsed command line, or the text saying what is
// wrong with it.
std::variant<StartOptions, QString> StartOptionsOf(const QCommandLineParser &parser);

} // namespace ormic
