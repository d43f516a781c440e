#pragma once

#include "app/ports/AXTextField.h"

#include <memory>

namespace ww {

// One element on the way up from a field, as the web-content walk asks about it.
class AccessibleAncestor {
public:
    enum class Role { unreadable, webArea, application, other };
    enum class ParentKind { element, top, unreadable };
    struct Parent {
        ParentKind kind = ParentKind::unreadable;
        std::unique_ptr<AccessibleAncestor> element; // set for ParentKind::element
    };

    virtual ~AccessibleAncestor() = default;
    virtual Role role() const = 0;
    virtual Parent parent() const = 0;
};

// How many elements (the field and its ancestors) are looked at before the walk gives up.
inline constexpr int webContentAncestorLimit = 12;

// Walks up from `field`: a web area decides web, the application element or the top of the tree
// decides native, any failed read or the limit decides undecided.
WebContentState walkForWebContent(std::unique_ptr<AccessibleAncestor> field);

} // namespace ww
