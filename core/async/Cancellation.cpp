/*
 * Registers a callback on a token's stop state; a token that can never be stopped gets an empty
 * registration.
 */
#include "core/async/Cancellation.h"

namespace ww {

CancellationRegistration CancellationToken::onCancel(std::function<void()> callback) const
{
    if (!token_.stop_possible())
        return {};
    return CancellationRegistration(std::make_unique<CancellationRegistration::Callback>(token_, std::move(callback)));
}

} // namespace ww
