#pragma once

// The JSON side of reading a scenario: one document out of the text, and the
// paths that name a value within it in the reader's messages.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace ormic::scenariojson {

// A path such as viruses[2].speed; indices count from 0.
class Path {
public:
    Path() = default;
    Path Key(const std::string &key) const
    {
        const bool plain = !key.empty() && key.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_")
                                                == std::string::npos;
        if (!plain)
            return Path(text_ + "[" + nlohmann::json(key).dump(-1, ' ', true) + "]");
        return Path(text_.empty() ? key : text_ + "." + key);
    }
    Path Index(std::size_t i) const { return Path(text_ + "[" + std::to_string(i) + "]"); }
    const std::string &Text() const { return text_; }

private:
    explicit Path(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

// The one JSON document that `text` holds, read in time that grows with the
// text's length alone. Malformed JSON, bytes after the document (a NUL byte
// too), a number beyond a double's range and a key that an object repeats
// are refused with a ScenarioError naming the line and column, or the path
// of the repeated key.
nlohmann::json ReadDocument(std::string_view text, const std::string &file);

} // namespace ormic::scenariojson
