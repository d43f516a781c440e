/*
 * Feeds made-up chains of ancestors to walkForWebContent and checks whether it decides web, native
 * or undecided. A chain is a list of steps, and each ancestor holds the list and its own index, so
 * asking for a parent yields a new object one step further up. A second kind of ancestor has no
 * top at all, which shows that the walk is bounded.
 */
#include "platform/linux/atspi/WebContentWalk.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ww;

namespace {

// A chain of ancestors, each answering its role and how its parent reads.
class ScriptedAncestor : public AccessibleAncestor {
public:
    struct Step {
        Role role;
        ParentKind parent = ParentKind::element;
    };
    // `steps` must not be empty and `index` must lie inside it, since role() reads the entry
    // unchecked.
    ScriptedAncestor(std::vector<Step> steps, size_t index) : steps_(std::move(steps)), index_(index) {}

    Role role() const override { return steps_[index_].role; }
    Parent parent() const override
    {
        // The last step reads as the top whatever its own `parent` says: with three steps, index 2
        // gives 2 + 1 < 3, which is false. Chains therefore need no closing entry.
        const ParentKind kind = index_ + 1 < steps_.size() ? steps_[index_].parent : ParentKind::top;
        if (kind != ParentKind::element)
            return {kind, nullptr};
        // The parent gets its own copy of the steps, so it stays valid after the walk lets go of
        // the child.
        return {kind, std::make_unique<ScriptedAncestor>(steps_, index_ + 1)};
    }

private:
    std::vector<Step> steps_;
    size_t index_;
};

TEST(WebContentWalk, DecidesByWhatTheTreeSays)
{
    using Role = AccessibleAncestor::Role;
    using Kind = AccessibleAncestor::ParentKind;
    const auto others = [](int count) { return std::vector<ScriptedAncestor::Step>(count, {Role::other}); };
    // Puts the deciding element above the others: 15 others and then the application make it the
    // sixteenth element, at index 15.
    const auto then = [](std::vector<ScriptedAncestor::Step> steps, ScriptedAncestor::Step last) {
        steps.push_back(last);
        return steps;
    };
    struct Case {
        const char *name;
        std::vector<ScriptedAncestor::Step> chain;
        WebContentState state;
    } cases[] = {
        {"a web area above the field", then(others(3), {Role::webArea}), WebContentState::web},
        {"the application element", then(others(2), {Role::application}), WebContentState::native},
        {"the top reached without a role deciding", others(3), WebContentState::native},
        {"a role that cannot be read", then(others(1), {Role::unreadable}), WebContentState::undecided},
        {"a parent that cannot be read", {{Role::other, Kind::unreadable}, {Role::application}}, WebContentState::undecided},
        // GTK 3 and GTK 4 editors put their text view 13 and 15 elements below the application.
        {"the application as the sixteenth element", then(others(15), {Role::application}), WebContentState::native},
        {"a web area deep in a page", then(others(60), {Role::webArea}), WebContentState::web},
        {"the application as the last element looked at", then(others(webContentAncestorLimit - 1), {Role::application}),
         WebContentState::native},
        {"a chain longer than any toolkit's", then(others(webContentAncestorLimit), {Role::application}), WebContentState::undecided},
    };
    for (Case &c : cases)
        EXPECT_EQ(walkForWebContent(std::make_unique<ScriptedAncestor>(c.chain, 0)), c.state) << c.name;
}

// A tree whose parent leads back down: the walk ends without a decision instead of going round.
TEST(WebContentWalk, ATreeThatLoopsEndsUndecided)
{
    struct Looping : AccessibleAncestor {
        explicit Looping(int &asked) : asked(asked) {}
        Role role() const override { return Role::other; }
        Parent parent() const override
        {
            ++asked;
            return {ParentKind::element, std::make_unique<Looping>(asked)};
        }
        // A reference, because each step makes a new object and a count kept inside it would start
        // again.
        int &asked;
    };
    int asked = 0;
    EXPECT_EQ(walkForWebContent(std::make_unique<Looping>(asked)), WebContentState::undecided);
    EXPECT_LE(asked, webContentAncestorLimit);
}

} // namespace
