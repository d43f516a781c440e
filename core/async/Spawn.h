#pragma once

#include "core/async/Cancellation.h"
#include "core/async/FirstResult.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QCoroTask>

#include <atomic>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace ww {

namespace detail {
// Logs an exception that escaped a spawned task nobody awaits (QCoro would drop it silently).
// Only the exception's type is logged: its message may carry text from outside.
void logEscapedException(std::exception_ptr error) noexcept;

template <typename T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
} // namespace detail

// Handle of a spawned task: cancel it, or await its outcome once.
template <typename T>
class TaskHandle {
public:
    void cancel() const { shared_->source.cancel(); }
    bool isCancelled() const { return shared_->source.isCancelled(); }
    CancellationToken token() const { return shared_->source.token(); }
    bool isFinished() const { return shared_->outcome.isResolved(); }

    // The task's value, or its exception rethrown. Awaited by one coroutine at most.
    QCoro::Task<T> result() const
    {
        shared_->awaited = true;
        return resultOf(shared_);
    }

private:
    template <typename F>
    friend auto spawn(F factory);

    struct Shared {
        CancellationSource source;
        FirstResult<detail::Stored<T>> outcome;
        std::atomic<bool> awaited{false};
    };

    static QCoro::Task<T> resultOf(std::shared_ptr<Shared> shared)
    {
        if constexpr (std::is_void_v<T>)
            co_await shared->outcome.wait();
        else
            co_return co_await shared->outcome.wait();
    }

    TaskHandle() : shared_(std::make_shared<Shared>()) {}
    std::shared_ptr<Shared> shared_;
};

namespace detail {

template <typename F>
auto invokeFactory(F &factory, const CancellationToken &token)
{
    if constexpr (std::is_invocable_v<F &, CancellationToken>)
        return factory(token);
    else
        return factory();
}

template <typename F>
using SpawnedType = typename decltype(invokeFactory(std::declval<F &>(), std::declval<const CancellationToken &>()))::value_type;

// The factory lives in this frame until the task ends, so even the captures of a coroutine lambda stay valid.
template <typename T, typename F, typename Shared>
QCoro::Task<> runSpawned(F factory, std::shared_ptr<Shared> shared)
{
    try {
        const CancellationToken token = shared->source.token();
        auto task = invokeFactory(factory, token);
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            shared->outcome.resume(std::monostate{});
        } else {
            T value = co_await std::move(task);
            shared->outcome.resume(std::move(value));
        }
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        if (!shared->awaited)
            logEscapedException(error);
        shared->outcome.resumeWithError(error);
    }
}

} // namespace detail

// Starts a task the way an unstructured task starts: queued on the main event loop, so it begins
// after the caller returns, kept alive until it ends. `factory` returns a QCoro::Task and may take
// the task's CancellationToken. The returned handle cancels the task or awaits its outcome.
template <typename F>
auto spawn(F factory)
{
    using T = detail::SpawnedType<F>;
    TaskHandle<T> handle;
    auto shared = handle.shared_;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [factory = std::move(factory), shared]() mutable {
            detail::runSpawned<T>(std::move(factory), std::move(shared));
        },
        Qt::QueuedConnection);
    return handle;
}

} // namespace ww
