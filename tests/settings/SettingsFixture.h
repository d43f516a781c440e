#pragma once

#include "app/services/localization/Localizer.h"
#include "app/services/settings/SettingsStore.h"
#include "app/settings/SettingsStrings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ww::test {

// The settings texts of a language from the compiled tables.
inline SettingsStrings stringsIn(const QString &language)
{
    return SettingsStrings(Localizer(language, {}));
}

// A settings store over a file in a fresh temporary folder.
class SettingsFile {
public:
    SettingsFile() : store(std::make_unique<SettingsStore>(folder.filePath(QStringLiteral("settings.json")))) {}

    QTemporaryDir folder;
    std::unique_ptr<SettingsStore> store;
};

} // namespace ww::test
