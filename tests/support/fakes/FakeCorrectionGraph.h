/*
 * Each call is stored first and then handed to the matching callback, so a callback that looks at
 * the recorded data finds its own call there. The callbacks are optional and run inside the call
 * itself. Nothing here changes `busy`; it reads as the test last set it.
 */
#pragma once

#include "app/shell/CorrectionGraph.h"

#include <QString>

#include <functional>
#include <vector>

namespace ww::test {

// Stands in for the hotkey coordinator's graph: records the Services requests it gets and the
// languages pushed to it.
class FakeCorrectionGraph final : public CorrectionGraph {
public:
    struct Request {
        QString text;
        WritingStyle style;
    };

    QCoro::Task<> handleService(QString text, WritingStyle style) override
    {
        requests.push_back({std::move(text), style});
        // `text` has been moved into the record by now, so the callback is given the stored entry.
        if (onRequest)
            onRequest(requests.back());
        co_return;
    }
    bool isBusy() const override { return busy; }
    void applyLanguage(const Localizer &localizer) override
    {
        languages.push_back(localizer.resolvedLanguage());
        if (onLanguage)
            onLanguage(languages.back());
    }
    void startRegistrationMonitor() override
    {
        ++monitorStarts;
        if (onMonitorStart)
            onMonitorStart();
    }

    std::vector<Request> requests;
    std::vector<QString> languages;
    int monitorStarts = 0;
    bool busy = false;
    std::function<void(const Request &)> onRequest;
    std::function<void()> onMonitorStart;
    std::function<void(const QString &)> onLanguage;
};

} // namespace ww::test
