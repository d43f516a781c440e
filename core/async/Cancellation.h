#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stop_token>

namespace ww {

class CancellationSource;

// Thrown by an operation that stopped because its token was cancelled.
struct OperationCancelled : std::exception {
    const char *what() const noexcept override { return "operation cancelled"; }
};

// Keeps a cancellation callback registered; dropping it unregisters the callback.
class CancellationRegistration {
public:
    CancellationRegistration() = default;

private:
    friend class CancellationToken;
    using Callback = std::stop_callback<std::function<void()>>;
    explicit CancellationRegistration(std::unique_ptr<Callback> callback) : callback_(std::move(callback)) {}
    std::unique_ptr<Callback> callback_;
};

// The read side of a cancellation: passed down to every operation that can be cut short.
// A default-constructed token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    bool isCancelled() const noexcept { return token_.stop_requested(); }

    // Runs `callback` once when the token is cancelled, at once (on this thread) if it already is.
    // The callback runs on the thread that cancels; it must not block.
    [[nodiscard]] CancellationRegistration onCancel(std::function<void()> callback) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::stop_token token) : token_(std::move(token)) {}
    std::stop_token token_;
};

// The write side: whoever owns an operation cancels it through its source.
class CancellationSource {
public:
    CancellationToken token() const noexcept { return CancellationToken(source_.get_token()); }
    // Returns true for the call that actually cancelled.
    bool cancel() noexcept { return source_.request_stop(); }
    bool isCancelled() const noexcept { return source_.stop_requested(); }

private:
    std::stop_source source_;
};

} // namespace ww
