#pragma once

#include "app/ports/ElectronAppRecognizing.h"

#include <QString>

#include <cstdint>

namespace ww {

// Electron applications keep their text from accessibility until asked: recognised by the
// Electron archive next to their executable (resources/electron.asar or resources/app.asar).
bool isElectronInstallation(const QString &executableFolder);
bool isElectronApp(std::int32_t pid);

// The same check, asked by the accessibility road.
class ElectronInstallations final : public ElectronAppRecognizing {
public:
    bool isElectronApp(std::int32_t pid) const override { return ww::isElectronApp(pid); }
};

} // namespace ww
