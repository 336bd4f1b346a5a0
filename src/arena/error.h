#pragma once

#include <stdexcept>
#include <string>

namespace ormic {

// A refusal of the arena's input: what() is the one line shown to the user,
// naming the file and the place where there is one.
class ArenaError : public std::runtime_error {
public:
    explicit ArenaError(const std::string &message) : std::runtime_error(message) {}
};

} // namespace ormic
