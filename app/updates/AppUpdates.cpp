#include "app/updates/AppUpdates.h"

namespace ww {

AppUpdates::~AppUpdates() = default;

} // namespace ww
