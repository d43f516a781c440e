/*
 * Turns a stored exception into display text by rethrowing it and matching its type, the specific
 * types before std::exception.
 */
#include "app/services/correction/CorrectionFailure.h"

#include "app/services/correction/CorrectionTimedOut.h"
#include "core/correction/Correction.h"

namespace ww {

QString correctionFailureMessage(const std::exception_ptr &error)
{
    try {
        // Needs a non-null pointer: rethrowing a null one is undefined behaviour.
        std::rethrow_exception(error);
    } catch (const CorrectionTimedOut &) {
        return QStringLiteral("The correction took too long and was stopped.");
    } catch (const CorrectionError &correctionError) {
        return correctionError.message();
    } catch (const std::exception &other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return QStringLiteral("Unknown error.");
    }
}

} // namespace ww
