#pragma once

#include <exception>

namespace ww {

// Thrown to the caller of a correction whose deadline passed first.
struct CorrectionTimedOut : std::exception {
    const char *what() const noexcept override { return "correction timed out"; }
};

} // namespace ww
