/*
 * Sends a table of events through the hotkey logger and checks the text, priority and category of
 * what reaches the journal. The first two tests give the logger a capturing journal and keep a
 * share of it, so the entries can be read after logging; the table drives both, once for exact
 * output and once for the shape of the text. The last test uses a default-built logger and the
 * system journal instead, and can only judge that the calls return in time, not what was written.
 */
#include "platform/linux/journal/JournalHotkeyLogger.h"

#include "platform/linux/journal/SystemdJournal.h"
#include "tests/support/fakes/CapturingJournal.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

#include <syslog.h>

using namespace ww;
using namespace ww::HotkeyLog;
using ww::test::CapturingJournal;

namespace {

// One row of the table: an event and the entry it must produce. A new kind of event needs a row
// here, or the coverage test below fails.
struct Case {
    // The variant itself, so a row can hold different event types and the tests can ask which
    // alternative it is through index().
    HotkeyLogEvent event;
    // The whole line, compared in full: a changed word, space or key order fails the row.
    const char *message;
    // Depends on the value inside the event as well as on its type: a paste that was applied is
    // LOG_NOTICE, one that failed is LOG_ERR, and a registration is LOG_INFO unless its status is
    // failed.
    int priority;
    // "lifecycle" for hotkey registration and the other-instance event, "hotkey" for the rest of
    // the table.
    const char *category;
};

// Every event with its exact line, priority and category.
const Case cases[] = {
    {ServiceReceived{WritingStyle::concise, 12}, "service received style=concise length=12", LOG_NOTICE, "hotkey"},
    {ServiceReceived{WritingStyle::grammar, 1234567}, "service received style=grammar length=1234567", LOG_NOTICE, "hotkey"},
    {SelectionRead{SelectionSource::accessibility, 0}, "selection read source=accessibility length=0", LOG_NOTICE, "hotkey"},
    {SelectionRead{SelectionSource::clipboardFallback, 100000}, "selection read source=clipboardFallback length=100000", LOG_NOTICE, "hotkey"},
    {ApiKeyProblem{Provider::openai, false}, "api key missing provider=openai", LOG_ERR, "hotkey"},
    {ApiKeyProblem{Provider::openrouter, true}, "api key unreadable provider=openrouter", LOG_ERR, "hotkey"},
    {ProviderError{Provider::anthropic, RetryKind::invalidRequest}, "provider error provider=anthropic kind=invalid-request", LOG_ERR, "hotkey"},
    {ProviderError{Provider::mistral, RetryKind::transient}, "provider error provider=mistral kind=transient", LOG_ERR, "hotkey"},
    {CorrectionTimedOut{Provider::apple}, "correction timed out provider=apple", LOG_ERR, "hotkey"},
    {PasteOutcomeEvent{PasteOutcome::applied}, "paste outcome=applied", LOG_NOTICE, "hotkey"},
    {PasteOutcomeEvent{PasteOutcome::unchanged}, "paste outcome=unchanged", LOG_NOTICE, "hotkey"},
    {PasteOutcomeEvent{PasteOutcome::unverified}, "paste outcome=unverified", LOG_ERR, "hotkey"},
    {PasteOutcomeEvent{PasteOutcome::focusChanged}, "paste outcome=focusChanged", LOG_ERR, "hotkey"},
    {PasteOutcomeEvent{PasteOutcome::failed}, "paste outcome=failed", LOG_ERR, "hotkey"},
    {PasteOutcomeEvent{PasteOutcome::cancelled}, "paste outcome=cancelled", LOG_NOTICE, "hotkey"},
    {PasteOutcomeEvent{PasteOutcome::copied}, "paste outcome=copied", LOG_NOTICE, "hotkey"},
    {InPlaceRefused{InPlaceRefusal::undecidedContent}, "in place write refused reason=undecidedContent", LOG_NOTICE, "hotkey"},
    {InPlaceRefused{InPlaceRefusal::editNotTaken}, "in place write refused reason=editNotTaken", LOG_NOTICE, "hotkey"},
    {HtmlNotEdited{HtmlEditRefusal::notAligned}, "html not edited: pasting plain text reason=notAligned", LOG_NOTICE, "hotkey"},
    {HtmlNotEdited{HtmlEditRefusal::editNotPlaceable}, "html not edited: pasting plain text reason=editNotPlaceable", LOG_NOTICE,
     "hotkey"},
    {HotkeyRegistration{HotkeyRegistrationStatus::registered, HotkeyCheckTrigger::launch},
     "hotkey registration status=registered trigger=launch", LOG_INFO, "lifecycle"},
    {HotkeyRegistration{HotkeyRegistrationStatus::reenabled, HotkeyCheckTrigger::menuClosed},
     "hotkey registration status=reenabled trigger=menuClosed", LOG_INFO, "lifecycle"},
    {HotkeyRegistration{HotkeyRegistrationStatus::notSet, HotkeyCheckTrigger::screenChange},
     "hotkey registration status=notSet trigger=screenChange", LOG_INFO, "lifecycle"},
    {HotkeyRegistration{HotkeyRegistrationStatus::failed, HotkeyCheckTrigger::wake},
     "hotkey registration status=failed trigger=wake", LOG_ERR, "lifecycle"},
    {OtherInstanceRunning{2}, "other instance running count=2", LOG_ERR, "lifecycle"},
    {HotkeyReceived{}, "hotkey received", LOG_NOTICE, "hotkey"},
    {AlreadyRunning{}, "hotkey ignored: a correction is already running", LOG_NOTICE, "hotkey"},
    {FrontmostAppUnavailable{}, "frontmost app unavailable", LOG_ERR, "hotkey"},
    {AccessibilityNotTrusted{}, "accessibility not trusted", LOG_ERR, "hotkey"},
    {SelectionEmpty{}, "selection empty", LOG_NOTICE, "hotkey"},
    {SelectionUnreadable{}, "selection could not be read", LOG_ERR, "hotkey"},
};

TEST(JournalHotkeyLogger, WritesOneEntryPerEventWithItsTextPriorityAndCategory)
{
    // Shared ownership lets the test look into the journal while the logger still holds it.
    auto journal = std::make_shared<CapturingJournal>();
    JournalHotkeyLogger logger(journal);
    for (const Case &c : cases)
        logger.log(c.event);

    // Must stop the test on a mismatch, because the loop below indexes the entries by row. One
    // entry per event, in logging order, is what makes entry i belong to row i.
    ASSERT_EQ(journal->entries.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const CapturingJournal::Entry &entry = journal->entries[i];
        // Compared as std::string, so the match is on characters and not on pointers. The row's
        // message is added to the two checks below, since a bare priority or category would not
        // tell which row failed.
        EXPECT_EQ(entry.message.toStdString(), cases[i].message);
        EXPECT_EQ(entry.priority, cases[i].priority) << cases[i].message;
        EXPECT_EQ(entry.category.toStdString(), cases[i].category) << cases[i].message;
    }
}

TEST(JournalHotkeyLogger, EveryEventKindIsCoveredAndHoldsOnlyFixedWordsAndNumbers)
{
    // index() tells which alternative of the variant an event holds, and the set drops repeats:
    // the seven paste outcomes count as one kind. The size equals the number of alternatives only
    // if each one has at least one row.
    std::set<std::size_t> kinds;
    for (const Case &c : cases)
        kinds.insert(c.event.index());
    EXPECT_EQ(kinds.size(), std::variant_size_v<HotkeyLogEvent>);

    // Lower-case words, "=" with a raw value or a count: room for neither text nor a key.
    const QRegularExpression fixedWords(QStringLiteral("^[a-z]+( [a-z]+)*:?( [a-z]+)*( [a-z]+=([A-Za-z-]+|[0-9]+))*$"));
    auto journal = std::make_shared<CapturingJournal>();
    JournalHotkeyLogger logger(journal);
    for (const Case &c : cases)
        logger.log(c.event);
    for (const CapturingJournal::Entry &entry : journal->entries)
        EXPECT_TRUE(fixedWords.match(QString::fromUtf8(entry.message)).hasMatch()) << entry.message.toStdString();
}

TEST(JournalHotkeyLogger, WritingToTheSystemJournalNeverFailsNorWaits)
{
    // With a journal or without one (a test machine may have none), every write returns at once, and
    // a message is never read as a format: "%n" there would write through a pointer that is not there.
    QElapsedTimer clock;
    // Started before the logger is built, so the time to construct it counts too.
    clock.start();
    JournalHotkeyLogger logger;
    for (int i = 0; i < 200; ++i) {
        logger.log(HotkeyReceived{});
        logger.log(OtherInstanceRunning{1});
    }
    // Goes past the logger, because no event can carry a percent sign into the text; both the
    // category and the message are tried.
    SystemdJournal().write(LOG_ERR, "%n%s", "%n%s%s%n");
    // In milliseconds, for 401 writes: 200 rounds of two events and the direct one. The wide limit
    // tolerates a slow machine but not writes that each wait for a timeout.
    EXPECT_LT(clock.elapsed(), 5000);
}

} // namespace
