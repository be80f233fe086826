#pragma once

#include <stdexcept>

namespace Ecs {

// Raised when the facility is misused: a stale handle, a shut-down World, a wrong pipeline step.
class Error : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace Ecs
