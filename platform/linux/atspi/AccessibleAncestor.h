#pragma once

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

} // namespace ww
