/*
 * Logs the type of an exception that escaped a spawned task, rethrowing it to find that type.
 */
#include "core/async/Spawn.h"

#include <QLoggingCategory>

#include <typeinfo>

namespace ww::detail {

Q_LOGGING_CATEGORY(asyncLog, "wordwarden.async")

void logEscapedException(std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        // typeid on the reference names the thrown class, not std::exception.
        qCWarning(asyncLog, "a spawned task ended with an uncaught exception of type %s", typeid(e).name());
    } catch (...) {
        qCWarning(asyncLog, "a spawned task ended with an uncaught exception of unknown type");
    }
}

} // namespace ww::detail
