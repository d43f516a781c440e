#include "app/flow/ondevice/SystemLanguageModelSession.h"

#include "app/flow/ondevice/OnDeviceFailure.h"

namespace ww {

QCoro::Task<OnDeviceAnswer> SystemLanguageModelSession::respond(QString, QString, std::optional<double>, CancellationToken)
{
    throw OnDeviceFailure(OnDeviceFailure::Kind::unavailable);
    co_return {};
}

} // namespace ww
