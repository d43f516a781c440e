/*
 * Ends each request with an unavailable failure, delivered through the returned task.
 */
#include "app/services/ondevice/NoOnDeviceModelSession.h"

#include "app/services/ondevice/OnDeviceFailure.h"

namespace ww {

QCoro::Task<OnDeviceAnswer> NoOnDeviceModelSession::respond(QString, QString, std::optional<double>, CancellationToken)
{
    throw OnDeviceFailure(OnDeviceFailure::Kind::unavailable);
    // Never reached, but it makes the function a coroutine, so the exception surfaces where the
    // task is awaited.
    co_return {};
}

} // namespace ww
