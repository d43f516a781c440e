/*
 * Plays prepared outcomes to code that asks a factory for a corrector. then() and its shorthands
 * queue the steps; makeCorrector() hands out correctors that share the factory's queue and call
 * log, so steps are used up in the order corrections are made, whichever corrector makes them.
 * correct() logs the call and takes the front step, and play() turns that step into a result, an
 * exception or a wait.
 */
#pragma once

#include "app/services/correction/CorrectorMaking.h"
#include "core/async/FirstResult.h"
#include "core/async/Sleep.h"

#include <deque>
#include <exception>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

namespace ww::test {

// A corrector factory that plays a script: each correction takes the next step. A `Gate` answers
// only when the test resolves it, so a test can act while the correction is in flight.
class FakeCorrectors final : public CorrectorMaking {
public:
    using Gate = FirstResult<CorrectionOutput>;
    using Step = std::variant<CorrectionOutput, CorrectionError, std::exception_ptr, Gate>;

    struct Call {
        Provider provider;
        QString apiKey;
        CorrectionInput input;
        ModelInfo model;
    };

    FakeCorrectors &then(Step step)
    {
        steps_->push_back(std::move(step));
        return *this;
    }
    FakeCorrectors &thenAnswer(QString text, std::optional<std::int64_t> in = {}, std::optional<std::int64_t> out = {})
    {
        return then(CorrectionOutput{std::move(text), in, out});
    }
    FakeCorrectors &thenFail(QString message, RetryKind kind) { return then(CorrectionError(std::move(message), kind)); }

    const std::vector<Call> &calls() const { return *calls_; }

    std::shared_ptr<TextCorrecting> makeCorrector(Provider provider, const QString &apiKey) override
    {
        return std::make_shared<Corrector>(provider, apiKey, steps_, calls_);
    }

private:
    class Corrector final : public TextCorrecting {
    public:
        Corrector(Provider provider, QString key, std::shared_ptr<std::deque<Step>> steps, std::shared_ptr<std::vector<Call>> calls)
            : provider_(provider), key_(std::move(key)), steps_(std::move(steps)), calls_(std::move(calls))
        {
        }

        // Not a coroutine itself: the call is logged and its step taken before the task is
        // returned. An empty script therefore throws std::logic_error straight from the call, with
        // that call already in the log.
        QCoro::Task<CorrectionOutput> correct(CorrectionInput input, ModelInfo model, CancellationToken cancel) override
        {
            calls_->push_back({provider_, key_, input, model});
            if (steps_->empty())
                throw std::logic_error("no scripted correction left");
            Step step = std::move(steps_->front());
            steps_->pop_front();
            return play(std::move(step), std::move(cancel));
        }

    private:
        // Static and given its arguments by value, so a pending task does not depend on the
        // corrector that started it.
        static QCoro::Task<CorrectionOutput> play(Step step, CancellationToken cancel)
        {
            if (auto *gate = std::get_if<Gate>(&step)) {
                Gate slot = *gate;
                // Kept as a named local so that it stays in the coroutine frame for the whole
                // wait.
                const CancellationRegistration registration = cancel.onCancel(
                    [slot]() mutable { slot.resumeWithError(std::make_exception_ptr(OperationCancelled())); });
                co_return co_await slot.wait();
            }
            // Only the gate branch looks at the token: an answer or error step plays out even when
            // the correction has been cancelled.
            const std::chrono::milliseconds none(0);
            co_await sleepFor(none);
            if (auto *output = std::get_if<CorrectionOutput>(&step))
                co_return *output;
            if (auto *error = std::get_if<CorrectionError>(&step))
                throw *error;
            // The exception pointer is the one alternative left here, so std::get cannot miss. It
            // must not be null, as std::rethrow_exception requires.
            std::rethrow_exception(std::get<std::exception_ptr>(step));
        }

        Provider provider_;
        QString key_;
        std::shared_ptr<std::deque<Step>> steps_;
        std::shared_ptr<std::vector<Call>> calls_;
    };

    // Held by shared pointer, so a corrector that outlives the factory still has its script and
    // log.
    std::shared_ptr<std::deque<Step>> steps_ = std::make_shared<std::deque<Step>>();
    std::shared_ptr<std::vector<Call>> calls_ = std::make_shared<std::vector<Call>>();
};

} // namespace ww::test
