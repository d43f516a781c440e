#pragma once

#include "app/services/settings/SettingsStore.h"

namespace ww::test {

// The local model server's address and the chosen model, as the test sets them.
struct FixedLocalModelSetting final : LocalModelSetting {
    QString address = QStringLiteral("http://127.0.0.1:11434/v1");
    QString model;
    QString localModelAddress() const override { return address; }
    QString localModel() const override { return model; }
};

} // namespace ww::test
