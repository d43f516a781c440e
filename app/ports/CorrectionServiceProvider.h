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
    // Where a request goes; in the program it starts the coordinator's service entry and returns.
    using Handle = std::function<void(QString text, WritingStyle style)>;

    static inline const QString unknownStyleMessage = QStringLiteral("Unknown writing style");

    explicit CorrectionServiceProvider(Handle handle, QObject *parent = nullptr)
        : QObject(parent), handle_(std::move(handle))
    {
    }

    // `userData` must be a style's raw value exactly; otherwise the answer is the message for the
    // caller and nothing is handed over. A request without text hands over the empty text.
    std::optional<QString> correct(const std::optional<QString> &text, const QString &userData);

private:
    Handle handle_;
};

} // namespace ww
