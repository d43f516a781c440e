#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>

namespace ww {

// A single-use result slot raced by several producers: the first value or error offered wins and
// every later offer is dropped. One coroutine awaits it; it is resumed exactly once, always from the
// event loop of the thread it awaited on (never inside the producer's call), so offering may happen
// on any thread. Copies share one slot.
template <typename T>
class FirstResult {
public:
    FirstResult() : state_(std::make_shared<State>()) {}

    // Returns true when this offer was the first.
    bool resume(T value) { return offer(Outcome(std::in_place_index<0>, std::move(value))); }
    bool resumeWithError(std::exception_ptr error) { return offer(Outcome(std::in_place_index<1>, std::move(error))); }

    bool isResolved() const
    {
        std::scoped_lock lock(state_->mutex);
        return state_->outcome.has_value();
    }

    // `co_await slot.wait()` gives the winning value or rethrows the winning error.
    auto wait() const { return Awaiter{state_}; }

private:
    using Outcome = std::variant<T, std::exception_ptr>;

    // The last copy of the slot may go on a producer's thread; a QObject must die on its own.
    struct DeleteOnOwnThread {
        void operator()(QObject *object) const
        {
            if (object->thread() == QThread::currentThread())
                delete object;
            else
                object->deleteLater();
        }
    };

    struct State {
        std::mutex mutex;
        std::optional<Outcome> outcome;
        std::coroutine_handle<> waiter;
        // Lives on the waiter's thread; resumption is queued to it.
        std::unique_ptr<QObject, DeleteOnOwnThread> waiterThread;
    };

    struct Awaiter {
        std::shared_ptr<State> state;

        bool await_ready() const
        {
            std::scoped_lock lock(state->mutex);
            return state->outcome.has_value();
        }

        bool await_suspend(std::coroutine_handle<> handle)
        {
            std::scoped_lock lock(state->mutex);
            if (state->outcome)
                return false;
            state->waiter = handle;
            state->waiterThread.reset(new QObject);
            return true;
        }

        T await_resume()
        {
            std::scoped_lock lock(state->mutex);
            Outcome &outcome = *state->outcome;
            if (outcome.index() == 1)
                std::rethrow_exception(std::get<1>(outcome));
            return std::move(std::get<0>(outcome));
        }
    };

    bool offer(Outcome outcome)
    {
        std::coroutine_handle<> waiter;
        QObject *context = nullptr;
        {
            std::scoped_lock lock(state_->mutex);
            if (state_->outcome)
                return false;
            state_->outcome.emplace(std::move(outcome));
            waiter = std::exchange(state_->waiter, nullptr);
            context = state_->waiterThread.get();
        }
        if (waiter) {
            // The state (and with it the context object) outlives the queued call: the suspended
            // coroutine holds the awaiter, which holds the state.
            QMetaObject::invokeMethod(context, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
        return true;
    }

    std::shared_ptr<State> state_;
};

} // namespace ww
