#pragma once

#include <string>
#include <utility>
#include <variant>

namespace Engine {

// A load or parse failure: which file, where in it (a JSON pointer), and what was expected.
struct Error {
    std::string file;
    std::string pointer;
    std::string message;

    std::string ToString() const {
        std::string text = file.empty() ? std::string("<input>") : file;
        text += ": ";
        text += pointer.empty() ? std::string("/") : pointer;
        text += ": ";
        text += message;
        return text;
    }
};

// The outcome of an operation that can fail on bad input: a value or an Error.
template <class T> class Result {
public:
    Result(T value) : _state(std::move(value)) {}
    Result(Error error) : _state(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(_state); }
    explicit operator bool() const { return Ok(); }
    T& Value() { return std::get<T>(_state); }
    const T& Value() const { return std::get<T>(_state); }
    const Error& GetError() const { return std::get<Error>(_state); }

private:
    std::variant<T, Error> _state;
};

// A Result without a value.
class Status {
public:
    Status() = default;
    Status(Error error) : _error(std::move(error)), _ok(false) {}

    bool Ok() const { return _ok; }
    explicit operator bool() const { return _ok; }
    const Error& GetError() const { return _error; }

private:
    Error _error;
    bool _ok = true;
};

} // namespace Engine
