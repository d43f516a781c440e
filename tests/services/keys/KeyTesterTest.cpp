// The key test: a real, tiny correction through the full engine, and the status it gives.
#include "app/services/correction/LiveCorrector.h"
#include "app/services/keys/KeyTester.h"
#include "core/async/RunToCompletion.h"
#include "core/correction/Models.h"
#include "tests/support/fakes/RecordingCorrectorFactory.h"
#include "tests/support/fakes/ScriptedProvider.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ww;
using namespace ww::test;

namespace {

// The tester gets its wording from the caller. This text answers an empty key, kRejected an
// authentication failure, and kGeneric a failure that leaves no usable message.
const QString kKeyRequired = QStringLiteral("Enter a key first.");
const QString kGeneric = QStringLiteral("The key could not be tested.");
const QString kRejected = QStringLiteral("The provider did not accept this key.");

// A factory whose correctors run the engine over one scripted provider.
struct Fixture {
    // Kept here as well as inside the correctors, so a test can script answers before the run and
    // read the requests after it.
    std::shared_ptr<ScriptedProvider> provider;
    std::shared_ptr<RecordingCorrectorFactory> factory;

    // The factory's lambda captures this, so a Fixture must not be copied or moved, and the
    // factory must not make correctors after the Fixture is gone. The lambda ignores the provider
    // and key it is given; the recording factory is where tests check those. Every corrector made
    // shares the one scripted provider.
    explicit Fixture(Provider kind = Provider::openai)
        : provider(std::make_shared<ScriptedProvider>(kind)),
          factory(std::make_shared<RecordingCorrectorFactory>([this](Provider, const QString &) {
              return std::make_shared<LiveCorrector>(Corrector(provider, PromptStrategy::defaultStrategy()));
          }))
    {
    }

    // The kind given here goes to the tester and is separate from the constructor's, which sets up
    // the scripted provider. A test for a provider other than openai must pass it in both places.
    KeyTestStatus test(const QString &key, Provider kind = Provider::openai)
    {
        return runToCompletion(KeyTester::test(kind, key, {factory, kKeyRequired, kGeneric, kRejected}));
    }
};

TEST(KeyTester, EmptyKeyIsInvalidWithoutAnyRequest)
{
    Fixture f;
    EXPECT_EQ(f.test(QString()), KeyTestStatus::invalid(kKeyRequired));
    // The empty key is turned away before a corrector is even made, so neither the factory nor the
    // provider sees a request.
    EXPECT_TRUE(f.factory->requests().empty());
    EXPECT_TRUE(f.provider->requests().empty());
}

TEST(KeyTester, CorrectsTheProbeTextWithTheProvidersFirstCatalogModel)
{
    for (const Provider kind : apiKeyProviders()) {
        SCOPED_TRACE(rawValue(kind).toStdString());
        Fixture f(kind);
        // The answer has nothing to do with the probe text, yet the key counts as valid: that the
        // provider answered is what matters, not how well it corrected.
        f.provider->thenAnswer(QStringLiteral("Anything at all."));
        EXPECT_EQ(f.test(QStringLiteral("sk-1"), kind), KeyTestStatus::valid());
        // Asserted rather than expected, because the next lines index the first request.
        ASSERT_EQ(f.factory->requests().size(), 1u);
        EXPECT_EQ(f.factory->requests()[0].provider, kind);
        EXPECT_EQ(f.factory->requests()[0].apiKey, QStringLiteral("sk-1"));
        ASSERT_EQ(f.provider->requests().size(), 1u);
        // Catalog order decides which model a key test uses, so moving a provider's models around
        // in the catalog changes the request sent here.
        const auto first = std::find_if(Models::all().begin(), Models::all().end(),
                                        [kind](const ModelInfo &m) { return m.provider == kind; });
        ASSERT_NE(first, Models::all().end());
        EXPECT_EQ(f.provider->requests()[0].model, first->id);
        EXPECT_TRUE(f.provider->requests()[0].user.contains(QStringLiteral("Validation test.")));
    }
}

TEST(KeyTester, EngineRetryRulesApply)
{
    Fixture f;
    // One transient failure, then an answer. The engine's retry takes up the second, so a busy
    // moment does not condemn a good key, and the provider sees two requests for one test.
    f.provider->thenFail(QStringLiteral("Busy."), RetryKind::transient).thenAnswer(QStringLiteral("Validation test."));
    EXPECT_EQ(f.test(QStringLiteral("sk-1")), KeyTestStatus::valid());
    EXPECT_EQ(f.provider->requests().size(), 2u);
}

TEST(KeyTester, EngineMessageIsShownWithTheKeyMaskedAndTrimmed)
{
    struct Case {
        QString message;
        QString shown;
    };
    // Each occurrence of the key becomes *** and the ends are trimmed, so the second message turns
    // into "*** and *** rejected". The last message is only whitespace, the no-break space
    // included, so nothing remains to show and the generic text steps in.
    const Case cases[] = {
        {QStringLiteral("Incorrect API key provided: sk-secret-9."), QStringLiteral("Incorrect API key provided: ***.")},
        {QStringLiteral("\n  sk-secret-9 and sk-secret-9 rejected \t"), QStringLiteral("*** and *** rejected")},
        {QStringLiteral("Invalid API key."), QStringLiteral("Invalid API key.")},
        {QStringLiteral(" \n\u00A0"), kGeneric},
    };
    for (const Case &c : cases) {
        Fixture f;
        // A kind other than authentication, since that one replaces the provider's message with a
        // fixed text and the masking would go untested.
        f.provider->thenFail(c.message, RetryKind::invalidRequest);
        EXPECT_EQ(f.test(QStringLiteral("sk-secret-9")), KeyTestStatus::invalid(c.shown));
    }
}

// A refused key is said in the user's words, never as the provider's status line.
TEST(KeyTester, ARefusedKeyGivesTheKeyRejectedText)
{
    // An authentication failure gives the same text with a detailed message and with none, so the
    // kind of failure decides here and not the message. The status is rejected, which is distinct
    // from the invalid used for other failures.
    for (const QString &message : {QStringLiteral("Request failed (HTTP 401): invalid API key"), QString()}) {
        Fixture f;
        f.provider->thenFail(message, RetryKind::authentication);
        EXPECT_EQ(f.test(QStringLiteral("sk-secret-9")), KeyTestStatus::rejected(kRejected));
    }
}

TEST(KeyTester, OtherFailuresGiveTheGenericText)
{
    // No catalog model for the provider; an error that is not the engine's; a corrector that cannot be made.
    Fixture apple(Provider::apple);
    // The on-device provider has no model that a key test could use, so the test ends before the
    // factory is asked.
    EXPECT_EQ(apple.test(QStringLiteral("sk-1"), Provider::apple), KeyTestStatus::invalid(kGeneric));
    EXPECT_TRUE(apple.factory->requests().empty());

    Fixture f;
    // This exception carries a message too, but its "socket" must not reach the user: only the
    // engine's own errors have their text shown.
    f.provider->then(std::make_exception_ptr(std::runtime_error("socket")));
    EXPECT_EQ(f.test(QStringLiteral("sk-1")), KeyTestStatus::invalid(kGeneric));

    // The factory itself throws here, before any corrector exists. The tester must turn that into
    // a status as well, or the exception would come out of runToCompletion.
    auto throwing = std::make_shared<RecordingCorrectorFactory>(
        [](Provider, const QString &) -> std::shared_ptr<TextCorrecting> { throw std::runtime_error("no corrector"); });
    EXPECT_EQ(runToCompletion(KeyTester::test(Provider::openai, QStringLiteral("sk"), {throwing, kKeyRequired, kGeneric, kRejected})),
              KeyTestStatus::invalid(kGeneric));
}

} // namespace
