#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

#include <atspi/atspi.h>

namespace ww::test {

// What the walk does after an element: goes into its children, passes them by, or ends there.
enum class Visit { children, pass, stop };

// Walks the elements of the windows of process `pid` on the accessibility bus, as a screen reader
// finds them, each before its children; gives the element `visit` stopped at, or none.
std::shared_ptr<AtspiAccessible> walkAccessibles(qint64 pid, const std::function<Visit(AtspiAccessible *)> &visit);

} // namespace ww::test
