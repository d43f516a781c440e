#pragma once

#include <QString>

#include <exception>

namespace ww {

// What a failed correction is reported by: the engine's own message, the fixed text of a passed
// deadline, or the description of any other error.
QString correctionFailureMessage(const std::exception_ptr &error);

} // namespace ww
