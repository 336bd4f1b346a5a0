#pragma once

#include <QString>

#include <exception>

namespace ormic {

// What the window says of a failure the arena library reports. The library
// words its reasons for the command line, in English, so the window says in
// Russian what went wrong and gives the library's reason only as a detail.
QString ArenaFailureText(const std::exception &e);

} // namespace ormic
