#pragma once

#include "core/correction/Enumerations.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace ww {

// What the desktop's service request reaches: it names a writing style and hands the text over to
// the correction flow, which corrects it and writes it back into the source application. Main thread.
class CorrectionServiceProvider final : public QObject {
    Q_OBJECT
public:
    // Where a request goes; in the program it starts the coordinator's service entry and returns. It
    // answers whether the request will run: false when a correction runs already (or one taken before
    // is still to start), so the flow turns it away and nothing else happens.
    using Handle = std::function<bool(QString text, WritingStyle style)>;

    static inline const QString unknownStyleMessage = QStringLiteral("Unknown writing style");
    static inline const QString busyMessage = QStringLiteral("A correction is already running");

    // Why a request did nothing, with the message for the caller.
    struct Refusal {
        enum class Reason { unknownWritingStyle, busy };
        Reason reason;
        QString message;
        bool operator==(const Refusal &) const = default;
    };

    explicit CorrectionServiceProvider(Handle handle, QObject *parent = nullptr)
        : QObject(parent), handle_(std::move(handle))
    {
    }

    // `userData` must be a style's raw value exactly; otherwise the answer is the unknown style and
    // nothing is handed over. A request without text hands over the empty text; one the flow will
    // turn away as busy is handed over and answered as busy.
    std::optional<Refusal> correct(const std::optional<QString> &text, const QString &userData);

private:
    Handle handle_;
};

} // namespace ww
