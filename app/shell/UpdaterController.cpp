/*
 * Defines the destructor of the abstract updater interface out of line.
 */
#include "app/shell/UpdaterController.h"

namespace ww {

UpdaterController::~UpdaterController() = default;

} // namespace ww
