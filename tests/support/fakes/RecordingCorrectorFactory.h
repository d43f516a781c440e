/*
 * Notes the provider and key of each request, then passes both to the function given at
 * construction and returns its result.
 */
#pragma once

#include "app/services/correction/CorrectorMaking.h"

#include <functional>
#include <utility>
#include <vector>

namespace ww::test {

// Hands out the corrector `make` builds and records each request.
class RecordingCorrectorFactory : public CorrectorMaking {
public:
    struct Request {
        Provider provider;
        QString apiKey;
    };

    using Make = std::function<std::shared_ptr<TextCorrecting>(Provider, const QString &)>;

    explicit RecordingCorrectorFactory(Make make) : make_(std::move(make)) {}

    std::shared_ptr<TextCorrecting> makeCorrector(Provider provider, const QString &apiKey) override
    {
        // Recorded first, so the request is kept even if `make_` throws. An empty `make_` would
        // throw std::bad_function_call.
        requests_.push_back({provider, apiKey});
        return make_(provider, apiKey);
    }

    const std::vector<Request> &requests() const { return requests_; }

private:
    Make make_;
    std::vector<Request> requests_;
};

} // namespace ww::test
