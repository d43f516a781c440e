/*
 * Searches one process's accessibility tree depth first, with a stack of its own instead of
 * recursion. The desktop's children are filtered by process id to fill the stack, and the
 * visitor's answer then decides whether an element's children are added. A failed call on the bus
 * does not end the walk: its error is cleared and a missing element is skipped.
 */
#include "tests/desktop/atspi/AccessibleTree.h"

#include "platform/linux/atspi/AtspiTextField.h"

#include <vector>

namespace ww::test {

std::shared_ptr<AtspiAccessible> walkAccessibles(qint64 pid, const std::function<Visit(AtspiAccessible *)> &visit)
{
    if (pid <= 0)
        return nullptr;
    GError *error = nullptr;
    const std::shared_ptr<AtspiAccessible> desktop = adoptAccessible(atspi_get_desktop(0));
    std::vector<std::shared_ptr<AtspiAccessible>> pending;
    const gint applications = atspi_accessible_get_child_count(desktop.get(), &error);
    // GLib wants the error pointer null before each call that may set it, so it is cleared after
    // every one.
    g_clear_error(&error);
    for (gint i = 0; i < applications; ++i) {
        std::shared_ptr<AtspiAccessible> application = adoptAccessible(atspi_accessible_get_child_at_index(desktop.get(), i, &error));
        g_clear_error(&error);
        if (application && atspi_accessible_get_process_id(application.get(), &error) == pid)
            pending.push_back(std::move(application));
        g_clear_error(&error);
    }
    while (!pending.empty()) {
        // Moved out before the pop, so the reference lives on through the visit and can be
        // returned.
        std::shared_ptr<AtspiAccessible> element = std::move(pending.back());
        pending.pop_back();
        const Visit next = visit(element.get());
        if (next == Visit::stop)
            return element;
        if (next == Visit::pass)
            continue;
        const gint children = atspi_accessible_get_child_count(element.get(), &error);
        g_clear_error(&error);
        // The stack is taken from its back, so children pushed as 0, 1, 2 are visited as 2, 1, 0.
        for (gint i = 0; i < children; ++i) {
            if (auto child = adoptAccessible(atspi_accessible_get_child_at_index(element.get(), i, &error)))
                pending.push_back(std::move(child));
            g_clear_error(&error);
        }
    }
    return nullptr;
}

} // namespace ww::test
