#include "app/flow/ondevice/NoOnDeviceModelSession.h"

#include "app/flow/ondevice/OnDeviceFailure.h"

namespace ww {

QCoro::Task<OnDeviceAnswer> NoOnDeviceModelSession::respond(QString, QString, std::optional<double>, CancellationToken)
{
    throw OnDeviceFailure(OnDeviceFailure::Kind::unavailable);
    co_return {};
}

} // namespace ww
