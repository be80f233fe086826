#pragma once

#include <ctime>
#include <functional>

namespace Engine {

// The local wall clock (the only reading of real time the game makes). Tests may fix its answer.
class LocalClock {
public:
    // The local time now, broken down.
    std::tm Now() const;
    // Answers with `source` instead of the system clock; an empty function goes back to the system.
    void SetSource(std::function<std::tm()> source) { _source = std::move(source); }

private:
    std::function<std::tm()> _source;
};

} // namespace Engine
