#include "platform/linux/atspi/AtspiSession.h"

#include <atspi/atspi.h>

namespace ww {

bool ensureAccessibilitySession()
{
    static const bool connected = [] {
        const int status = atspi_init();
        if (status != 0 && status != 1)
            return false;
        const int timeout = static_cast<int>(libatspiTimeout.count());
        atspi_set_timeout(timeout, timeout);
        return atspi_get_a11y_bus() != nullptr;
    }();
    return connected;
}

} // namespace ww
