#pragma once

#include <cstdint>

namespace ww {

// Whether a process is an Electron application, which keeps its text from accessibility until asked.
class ElectronAppRecognizing {
public:
    virtual ~ElectronAppRecognizing() = default;
    virtual bool isElectronApp(std::int32_t pid) const = 0;
};

} // namespace ww
