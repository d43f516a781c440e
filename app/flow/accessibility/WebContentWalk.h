#pragma once

#include "app/ports/AXTextField.h"
#include "app/ports/AccessibleAncestor.h"

#include <memory>

namespace ww {

// How many elements (the field and its ancestors) are looked at before the walk gives up.
inline constexpr int webContentAncestorLimit = 12;

// Walks up from `field`: a web area decides web, the application element or the top of the tree
// decides native, any failed read or the limit decides undecided.
WebContentState walkForWebContent(std::unique_ptr<AccessibleAncestor> field);

} // namespace ww
