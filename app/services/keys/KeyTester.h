#pragma once

#include "app/services/correction/CorrectorMaking.h"
#include "app/services/keys/KeyTestStatus.h"

#include <QCoroTask>

#include <memory>

namespace ww {

// What the caller of a key test brings: its corrector factory and its screen's texts.
struct KeyTestContext {
    std::shared_ptr<CorrectorMaking> correctors;
    QString keyRequired;    // for an empty key
    QString genericFailure; // when no better message exists
    QString keyRejected;    // the provider refused the key
};

// Checks a key with a real, tiny correction through the full engine.
class KeyTester {
public:
    static constexpr QStringView probeText = u"Validation test.";

    // valid on any successful correction; invalid with the key-required text for an empty key (no
    // request is made), rejected with the key-rejected text when the provider refused the key, with the
    // engine's message for another CorrectionError (the key masked as "***", trimmed), and with the
    // generic text otherwise. Never throws. The caller trims the key.
    static QCoro::Task<KeyTestStatus> test(Provider provider, QString key, KeyTestContext context);
};

} // namespace ww
