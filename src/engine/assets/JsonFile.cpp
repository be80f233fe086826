#include "engine/assets/JsonFile.h"

#include "engine/core/FileReader.h"

#include <utility>

namespace Engine {

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] "; the reader needs the rest.
std::string WithoutExceptionTag(const std::string& message) {
    if (message.rfind("[json.exception.", 0) == 0)
        if (const size_t end = message.find("] "); end != std::string::npos)
            return message.substr(end + 2);
    return message;
}

// Copying or comparing a parsed value recurses once per level, so deeper documents are refused while
// they are read, before anything else touches them. Real files stay far below this.
constexpr int MaxJsonDepth = 256;

// What one file may build: the largest level holds under two thousand values. A file of tiny values
// near the size limit would otherwise build gigabytes of tree before anything could refuse it.
constexpr std::size_t MaxJsonValues = 500'000;

// Goes through the text as the parser reads it, building nothing, and stops at the first value past a
// limit: what a file would build is known before any of it is built.
class ValueCounter : public nlohmann::json_sax<nlohmann::json> {
public:
    // Why the text passes a limit; empty while it does not.
    const std::string& Passed() const { return _passed; }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    // The parse that follows reports the error in its own words.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // `_depth` is how many arrays and objects hold the value.
    bool Value() {
        if (_depth > MaxJsonDepth)
            _passed = "JSON nested more than " + std::to_string(MaxJsonDepth) + " levels deep";
        else if (++_values > MaxJsonValues)
            _passed = "more than " + std::to_string(MaxJsonValues) + " JSON values in one file";
        return _passed.empty();
    }
    bool Open() {
        const bool counted = Value();
        ++_depth;
        return counted;
    }
    bool Close() {
        --_depth;
        return true;
    }

    int _depth = 0;
    std::size_t _values = 0;
    std::string _passed;
};

} // namespace

Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, const std::string& name) {
    Result<std::string> read = ReadFileText(file, name);
    if (!read)
        return read.GetError();
    const std::string& text = read.Value();
    ValueCounter counter;
    nlohmann::json::sax_parse(text, &counter, nlohmann::json::input_format_t::json, false);
    if (!counter.Passed().empty())
        return Error{name, "", counter.Passed()};
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // Parse errors, and numbers too large for a double.
        return Error{name, "", "invalid JSON: " + WithoutExceptionTag(error.what())};
    }
}

void AppendToPointer(std::string& pointer, const std::string& key) {
    pointer += '/';
    for (const char c : key) {
        if (c == '~')
            pointer += "~0";
        else if (c == '/')
            pointer += "~1";
        else
            pointer += c;
    }
}

std::string JoinPointer(const std::string& pointer, const std::string& key) {
    std::string joined = pointer;
    AppendToPointer(joined, key);
    return joined;
}

std::string JoinPointer(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

Result<std::string> NormalizeAssetPath(const std::string& path) {
    if (path.empty())
        return Error{"", "", "expected an asset path"};
    const std::filesystem::path given(path);
    if (given.is_absolute() || given.has_root_path())
        return Error{"", "", "asset path '" + path + "' must be relative to the assets folder"};
    std::string normal;
    for (const std::filesystem::path& part : given) {
        const std::string name = part.string();
        if (name == "..")
            return Error{"", "", "asset path '" + path + "' leaves the assets folder"};
        if (name.empty() || name == ".")
            continue;
        if (!normal.empty())
            normal += '/';
        normal += name;
    }
    if (normal.empty())
        return Error{"", "", "expected an asset path, found '" + path + "'"};
    return normal;
}

} // namespace Engine
