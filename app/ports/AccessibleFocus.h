#pragma once

#include "app/ports/AXTextField.h"
#include "app/ports/LastActiveAppTracking.h"
#include "app/ports/TargetApp.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace ww {

// Other applications' focus as accessibility tells it: the focused field of a process, whether it
// sits in a terminal, and which application holds the focus or held it last.
class AccessibleFocus {
public:
    virtual ~AccessibleFocus() = default;

    // The focused element of the process `pid`, searched for where no focus change of it was seen;
    // nothing when it has none.
    virtual std::shared_ptr<AXTextField> focusedTextField(std::int32_t pid) = 0;
    // Whether the focused element of the process `pid`, or an element around it, is a terminal;
    // nothing when no focused element of it is known.
    virtual std::optional<bool> focusIsInTerminal(std::int32_t pid) = 0;
    // The process whose element has the focus now.
    virtual std::optional<std::int32_t> focusedApplicationPID() const = 0;
    // The application in front by accessibility.
    virtual std::optional<TargetApp> activeApplication() const = 0;
    // The last application other than this one whose element gained the focus, and when.
    virtual std::optional<AppActivation> lastOtherFocus() const = 0;
};

} // namespace ww
