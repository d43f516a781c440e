/*
 * Lets blocking code wait for a coroutine. A detached driver coroutine awaits the task and records
 * its end in a shared box, while the caller spins a local event loop until the driver or a timer
 * quits it, then reads the box.
 */
#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

namespace ww {

struct RunTimedOut : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace detail {

template <typename T>
struct RunBox {
    // Stays empty until the task succeeds, so T needs no default constructor; std::monostate
    // stands in for void.
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop *loop = nullptr;
};

template <typename T>
QCoro::Task<> driveToCompletion(QCoro::Task<T> task, std::shared_ptr<RunBox<T>> box)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            box->value.emplace();
        } else {
            T value = co_await std::move(task);
            box->value.emplace(std::move(value));
        }
    } catch (...) {
        box->error = std::current_exception();
    }
    box->done = true;
    // Null when the task ended before the caller made its loop, or after the caller timed out and
    // left.
    if (box->loop)
        box->loop->quit();
}

} // namespace detail

// Runs an event loop until `task` ends: gives its value or rethrows its exception, and throws
// RunTimedOut when it has not ended within `timeout` (QCoro::waitFor would hang on a throwing task).
template <typename T>
T runToCompletion(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    // Shared, because after a timeout the driver may still be suspended and will write to the box
    // later.
    auto box = std::make_shared<detail::RunBox<T>>();
    detail::driveToCompletion<T>(std::move(task), box);
    // A task that finished without suspending has already set `done`; entering the loop then would
    // only wait for the timer, as nobody would quit it.
    if (!box->done) {
        QEventLoop loop;
        box->loop = &loop;
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
        loop.exec();
        // The loop dies with this block, so a task ending after the timeout must not find its
        // address.
        box->loop = nullptr;
    }
    if (!box->done)
        throw RunTimedOut("task did not end within " + std::to_string(timeout.count()) + " ms");
    if (box->error)
        std::rethrow_exception(box->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*box->value);
}

} // namespace ww
