/*
 * Exercises loans of the clipboard: a loan is given a snapshot of the user's contents, a fake
 * pasteboard is overwritten, and the tests watch whether repay() or endProgram() writes the
 * snapshot back. Restores are measured by how far the pasteboard's count moves. Two numbers are
 * followed: openCount() drops once a loan is settled or the program ends, while heldCount() drops
 * only when the loan object itself is gone.
 */
#include "app/hotkey/pasteboard/ClipboardLoans.h"
#include "tests/support/fakes/FakePasteboard.h"

#include <gtest/gtest.h>

namespace ww::test {
namespace {

const PasteboardSnapshot users{{{{"text/plain", "mine"}, {"text/html", "<b>mine</b>"}}}};

struct LoansFixture {
    std::shared_ptr<ClipboardLoans> loans = ClipboardLoans::make();
    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
    LoansFixture() { pasteboard->contents = users; }
    ClipboardLoan borrow() { return loans->open(pasteboard, std::make_shared<const PasteboardSnapshot>(users)); }
    void replaced() { pasteboard->writeTransient("correction"); }
};

// A loan is put back by its road each time the clipboard changed since it was last the user's, and
// by the program's end once more where it did; after the end, and once settled, never again.
TEST(ClipboardLoansTest, ALoanIsPutBackOnlyWhereTheClipboardChangedSinceItWasTheUsers)
{
    const struct {
        const char *label;
        bool changed;
        bool roadRepays;
        bool settled; // another application took the clipboard
        bool programEnds;
        int restores;
    } cases[] = {
        {"the road puts it back", true, true, false, false, 1},
        {"the program's end puts it back, the road's later restore does nothing", true, false, false, true, 1},
        {"put back by the road before the end: the end does not again", true, true, false, true, 1},
        {"nothing changed: nothing to put back", false, true, false, true, 0},
        {"settled: another application's clipboard stays", true, false, true, true, 0},
        {"dropped unpaid: the road's own affair", true, false, false, false, 0},
    };
    for (const auto &c : cases) {
        LoansFixture f;
        {
            ClipboardLoan loan = f.borrow();
            if (c.changed)
                f.replaced();
            // Taken after the overwrite, so the difference below counts restores alone and leaves
            // out the fake's own write.
            const int before = f.pasteboard->count;
            if (c.roadRepays)
                loan.repay();
            if (c.settled)
                loan.settle();
            if (c.programEnds) {
                f.loans->endProgram();
                EXPECT_TRUE(loan.programEnding()) << c.label;
                // The road finishing late: where the end has already restored once, this second
                // call must leave the total at 1.
                loan.repay();
            }
            EXPECT_EQ(f.pasteboard->count - before, c.restores) << c.label;
            if (c.restores > 0) {
                EXPECT_EQ(f.pasteboard->contents, users) << c.label;
            }
            // Repaying does not close a loan: the first row restores once and still has 1 open,
            // because a later change may have to be put back too.
            EXPECT_EQ(f.loans->openCount(), c.programEnds || c.settled ? 0 : 1) << c.label;
        }
        EXPECT_EQ(f.loans->heldCount(), 0) << c.label;
    }
}

// A target that copies again after the road put the clipboard back: each copy goes back, and the
// program's end puts back only the one it finds.
TEST(ClipboardLoansTest, EveryLaterChangeIsPutBackAgain)
{
    LoansFixture f;
    ClipboardLoan loan = f.borrow();
    for (int copy = 0; copy < 2; ++copy) {
        f.pasteboard->copiedBy(7, "teh");
        loan.repay();
        EXPECT_EQ(f.pasteboard->contents, users) << copy;
    }
    const int before = f.pasteboard->count;
    f.loans->endProgram();
    EXPECT_EQ(f.pasteboard->count, before) << "nothing changed since the last restore";
}

TEST(ClipboardLoansTest, TheEndPutsBackEveryOpenLoanAtOnceAndTellsWhenTheRoadsLetGo)
{
    LoansFixture f;
    // Held by pointer so that each loan can be destroyed at a chosen moment.
    auto copy = std::make_unique<ClipboardLoan>(f.borrow());
    auto paste = std::make_unique<ClipboardLoan>(f.borrow());
    f.replaced();
    EXPECT_FALSE(f.loans->endToken().isCancelled());

    f.loans->endProgram();
    EXPECT_EQ(f.pasteboard->contents, users);
    // Both loans are closed here but still held, and it is the holding that whenDrained() waits
    // for.
    EXPECT_EQ(f.loans->openCount(), 0);
    EXPECT_TRUE(f.loans->endToken().isCancelled());

    int drained = 0;
    f.loans->whenDrained([&] { ++drained; });
    copy.reset();
    EXPECT_EQ(drained, 0) << "the paste still holds its loan";
    paste.reset();
    EXPECT_EQ(drained, 1);
    f.loans->whenDrained([&] { ++drained; });
    EXPECT_EQ(drained, 2) << "nothing held: at once";
}

TEST(ClipboardLoansTest, AMovedLoanIsOneLoanAndOutlivingItsLoansIsHarmless)
{
    LoansFixture f;
    ClipboardLoan first = f.borrow();
    ClipboardLoan second = std::move(first);
    // The hold moves along with the loan; a count of 2 would mean that a moved-from object could
    // keep the drain waiting.
    EXPECT_EQ(f.loans->heldCount(), 1);
    first.repay(); // moved from: nothing
    f.replaced();
    second.repay();
    EXPECT_EQ(f.pasteboard->contents, users);

    ClipboardLoan orphan = f.borrow();
    // Lets go of the fixture's reference while two loans are alive: their later calls and their
    // destructors must not depend on it.
    f.loans.reset();
    orphan.repay();
    EXPECT_FALSE(orphan.programEnding());
}

} // namespace
} // namespace ww::test
