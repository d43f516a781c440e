/*
 * Passes the updater's canCheckChanged on as the control's own signal, for listeners that know
 * only UpdateControlling.
 */
#include "app/shell/windows/AppUpdatesControl.h"

namespace ww {

AppUpdatesControl::AppUpdatesControl(AppUpdates &updates, QObject *parent) : UpdateControlling(parent), updates_(updates)
{
    connect(&updates_, &AppUpdates::canCheckChanged, this, &UpdateControlling::canCheckChanged);
}

} // namespace ww
