/*
 * Climbs from an element through its parents until one settles whether the field is web content or
 * native. The roles are tested before the parent is asked for, so the starting element can decide
 * by itself. A null start gives undecided, as does running out of steps.
 */
#include "platform/linux/atspi/WebContentWalk.h"

namespace ww {

WebContentState walkForWebContent(std::unique_ptr<AccessibleAncestor> element)
{
    for (int examined = 0; element && examined < webContentAncestorLimit; ++examined) {
        switch (element->role()) {
        case AccessibleAncestor::Role::unreadable:
            return WebContentState::undecided;
        case AccessibleAncestor::Role::webArea:
            return WebContentState::web;
        case AccessibleAncestor::Role::application:
            return WebContentState::native;
        case AccessibleAncestor::Role::other:
            break;
        }
        AccessibleAncestor::Parent parent = element->parent();
        if (parent.kind == AccessibleAncestor::ParentKind::top)
            return WebContentState::native;
        // A parent reported without an element counts as a failed read, so the loop goes on only
        // with one to examine.
        if (parent.kind == AccessibleAncestor::ParentKind::unreadable || !parent.element)
            return WebContentState::undecided;
        // Releases the child just left: the walk holds one element at a time.
        element = std::move(parent.element);
    }
    return WebContentState::undecided;
}

} // namespace ww
