/*
 * Fails each correction request with the stored message, as an invalid request.
 */
#include "core/providers/UnavailableProvider.h"

#include "core/correction/Correction.h"

namespace ww {

QCoro::Task<ProviderResponse> UnavailableProvider::correct(QString, QString, QString, std::int64_t,
                                                           std::optional<double>, CancellationToken)
{
    throw CorrectionError(message_, RetryKind::invalidRequest);
    // Never reached, but it makes this a coroutine, so the error surfaces when the task is
    // awaited.
    co_return {};
}

} // namespace ww
