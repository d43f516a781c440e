#pragma once

#include "app/ports/AXTextField.h"
#include "platform/linux/atspi/AccessibleAncestor.h"

#include <memory>

namespace ww {

// How many elements (the field and its ancestors) are looked at before the walk gives up: far more
// than any toolkit nests (a GTK 4 editor's field sits 15 below its application), so only a tree
// that loops back on itself reaches it.
inline constexpr int webContentAncestorLimit = 256;

// Walks up from `field`: a web area decides web, the application element or the top of the tree
// decides native, any failed read or the limit decides undecided.
WebContentState walkForWebContent(std::unique_ptr<AccessibleAncestor> field);

} // namespace ww
