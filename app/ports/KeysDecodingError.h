#pragma once

#include <exception>

namespace ww {

// The stored item is no JSON object of texts. Names no part of it: it holds keys.
struct KeysDecodingError : std::exception {
    const char *what() const noexcept override { return "the stored keys are not a JSON object of texts"; }
};

} // namespace ww
