// One JSON document out of a scenario's text. The parser's own document
// builder takes silently a key given twice, the last one winning; watching
// for that with its callback parser costs a scan of the enclosing list at the
// end of every object, which makes long lists of cells quadratic. So the
// document is built here from the parser's events.
#include "scenario/document.h"

#include "scenario/scenario.h"

#include <algorithm>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace ormic::scenariojson {

namespace {

using nlohmann::json;

// Builds the document as the parser reads it, and notes the first key that
// an object repeats. Each value costs the same however much came before it.
class Document {
public:
    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(json::number_integer_t value) { return Add(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Add(value); }
    bool number_float(json::number_float_t value, const json::string_t &) { return Add(value); }
    bool string(json::string_t &value) { return Add(std::move(value)); }
    bool binary(json::binary_t &value) { return Add(json::binary(std::move(value))); }

    bool start_object(std::size_t) { return Open(json::value_t::object, true); }
    bool start_array(std::size_t) { return Open(json::value_t::array, false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t &key)
    {
        Frame &top = frames_.back();
        if (!repeated_ && !top.keys.insert(key).second)
            repeated_ = Where(key);
        top.member = &(*top.value)[key];
        top.key = std::move(key);
        return true;
    }

    // A syntax error names its line and column itself; a number too large
    // for a double comes with the count of bytes read up to its end.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string &, const Exception &e)
    {
        if constexpr (std::is_same_v<Exception, json::parse_error>)
            throw e;
        const std::string message = e.what();
        overflow_ = {position, message.substr(message.find("] ") + 2)};
        return false;
    }

    json &Root() { return root_; }
    const std::optional<Path> &Repeated() const { return repeated_; }
    // Where the number that overflowed ends, and what the reader said of it.
    const std::optional<std::pair<std::size_t, std::string>> &Overflow() const { return overflow_; }

private:
    struct Frame {
        json *value;
        bool object;
        std::set<std::string> keys{};
        std::string key{};
        json *member = nullptr;
        std::size_t index = 0;
    };

    // Places a value where the parser stands: the root, the next element of
    // an array, or the member whose key came last.
    template <class Value>
    json *Place(Value &&value)
    {
        if (frames_.empty()) {
            root_ = json(std::forward<Value>(value));
            return &root_;
        }
        Frame &top = frames_.back();
        if (!top.object) {
            ++top.index;
            auto &elements = top.value->get_ref<json::array_t &>();
            elements.emplace_back(std::forward<Value>(value));
            return &elements.back();
        }
        *top.member = json(std::forward<Value>(value));
        return top.member;
    }
    template <class Value>
    bool Add(Value &&value)
    {
        Place(std::forward<Value>(value));
        return true;
    }
    bool Open(json::value_t type, bool object)
    {
        json *value = Place(type);
        frames_.push_back({value, object});
        return true;
    }
    bool Close()
    {
        frames_.pop_back();
        return true;
    }

    // The path of the key just read; an array's index counts the elements
    // already placed, so the open one is the last of them.
    Path Where(const std::string &key) const
    {
        Path path;
        for (const Frame &f : frames_)
            path = f.object ? (&f == &frames_.back() ? path.Key(key) : path.Key(f.key)) : path.Index(f.index - 1);
        return path;
    }

    json root_;
    std::vector<Frame> frames_;
    std::optional<Path> repeated_;
    std::optional<std::pair<std::size_t, std::string>> overflow_;
};

// Splits the parser's message "... at line 3, column 14: what" into place and what.
std::pair<std::string, std::string> SyntaxFault(const json::parse_error &e)
{
    const std::string message = e.what();
    const auto line = message.find("line ");
    const auto colon = line == std::string::npos ? line : message.find(": ", line);
    if (colon == std::string::npos)
        return {"byte " + std::to_string(e.byte), "malformed JSON"};
    return {message.substr(line, colon - line), "malformed JSON: " + message.substr(colon + 2)};
}

// "line 3, column 14" of the byte that the reader read last after reading
// `read` bytes: lines and columns count from 1, as in the reader's messages.
std::string PlaceAfter(std::string_view text, std::size_t read)
{
    const std::string_view before = text.substr(0, std::min(read, text.size()) - (read > 0 ? 1 : 0));
    const auto lineStart = before.rfind('\n');
    const auto column = before.size() - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(std::count(before.begin(), before.end(), '\n') + 1) + ", column "
           + std::to_string(column);
}

// The JSON reader takes a NUL byte for the end of the text, as in a C
// string, and ignores what follows. Anything after the document is an error,
// though, and a NUL that got past the reader lies after a whole document:
// the first one is where the trailing bytes begin.
void RefuseNul(std::string_view text, const std::string &file)
{
    const auto nul = text.find('\0');
    if (nul != std::string_view::npos)
        throw ScenarioError(file, PlaceAfter(text, nul + 1),
                            "malformed JSON: a NUL byte after the document; expected end of input");
}

} // namespace

json ReadDocument(std::string_view text, const std::string &file)
{
    Document document;
    try {
        json::sax_parse(text, &document);
    } catch (const json::parse_error &e) {
        const auto [place, what] = SyntaxFault(e);
        throw ScenarioError(file, place, what);
    }
    if (const auto &overflow = document.Overflow())
        throw ScenarioError(file, PlaceAfter(text, overflow->first), "malformed JSON: " + overflow->second);
    RefuseNul(text, file);
    if (document.Repeated())
        throw ScenarioError(file, document.Repeated()->Text(), "the key appears more than once");
    return std::move(document.Root());
}

} // namespace ormic::scenariojson
