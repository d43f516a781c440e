#pragma once

#include "app/shell/AppDelegate.h"
#include "app/shell/windows/WindowServices.h"

namespace ww {

// Gives the delegate its four window builders and the launch-time setup check over `services`.
void addWindowBuilders(AppDelegate::Seams &seams, WindowServices services);

} // namespace ww
