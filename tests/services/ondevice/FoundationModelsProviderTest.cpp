// The on-device provider against a scripted session: availability first, then the two length limits
// in UTF-16 units, every failure's message and retry kind, cancellation, and the answer's counts.
#include "app/services/ondevice/FoundationModelsProvider.h"
#include "app/services/ondevice/OnDeviceReasonText.h"
#include "core/async/RunToCompletion.h"
#include "tests/support/fakes/FixedOnDeviceAvailability.h"
#include "tests/support/fakes/ScriptedOnDeviceSession.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

using Kind = OnDeviceFailure::Kind;

const QString kAddress = QStringLiteral("http://127.0.0.1:11434/v1");
const QString kNotAvailable = QStringLiteral(
    "The model on this computer is not available. Check that a local model server runs at http://127.0.0.1:11434/v1.");

struct Fixture {
    std::shared_ptr<ScriptedOnDeviceSession> session = std::make_shared<ScriptedOnDeviceSession>();
    std::shared_ptr<FixedOnDeviceAvailability> availability =
        std::make_shared<FixedOnDeviceAvailability>(OnDeviceStatus::available());
    Localizer localizer{QStringLiteral("en"), {}};

    FoundationModelsProvider provider() { return FoundationModelsProvider(session, availability, localizer, kAddress); }

    ProviderResponse ask(QString system, QString user, std::optional<double> temperature = std::nullopt,
                         CancellationToken cancel = {})
    {
        return runToCompletion(provider().correct(std::move(system), std::move(user), QStringLiteral("ignored-model"),
                                                  1, temperature, std::move(cancel)));
    }

    // The error of a request, which must fail with one.
    CorrectionError failure(QString system, QString user)
    {
        try {
            ask(std::move(system), std::move(user));
        } catch (const CorrectionError &error) {
            return error;
        }
        ADD_FAILURE() << "no CorrectionError";
        return CorrectionError({}, RetryKind::unknown);
    }
};

QString units(qsizetype count) { return QString(count, QLatin1Char('a')); }

TEST(FoundationModelsProvider, UnavailableModelFailsBeforeAnyLengthTest)
{
    for (const auto reason : {OnDeviceUnavailableReason::deviceNotEligible, OnDeviceUnavailableReason::notEnabled,
                              OnDeviceUnavailableReason::modelNotReady, OnDeviceUnavailableReason::unsupported}) {
        Fixture f;
        f.availability->current = OnDeviceStatus::unavailable(reason);
        EXPECT_EQ(f.failure(units(4000), units(2000)),
                  CorrectionError(onDeviceNotUsedText(f.localizer, reason, kAddress), RetryKind::invalidRequest));
        EXPECT_TRUE(f.session->requests().empty());
    }
}

TEST(FoundationModelsProvider, LengthLimitsCountUtf16UnitsWithTheLimitsThemselvesAllowed)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    struct Case {
        QString system;
        QString user;
        bool passes;
    };
    const Case cases[] = {
        {units(10), units(1200), true},
        {units(10), units(1201), false},
        {units(10), units(1198) + emoji, true},
        {units(10), units(1199) + emoji, false},
        {units(3000), units(1000), true},
        {units(3000), units(1001), false},
        {units(2999) + emoji, units(999), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 + %2").arg(c.system.size()).arg(c.user.size()).toStdString());
        Fixture f;
        if (c.passes) {
            f.session->then(OnDeviceAnswer{QStringLiteral("ok"), 1, 1});
            EXPECT_EQ(f.ask(c.system, c.user).text, QStringLiteral("ok"));
        } else {
            EXPECT_EQ(f.failure(c.system, c.user).retryKind(), RetryKind::invalidRequest);
            EXPECT_TRUE(f.session->requests().empty());
        }
    }
}

TEST(FoundationModelsProvider, TooLongMessagesFollowTheAppLanguageWithTheNumberWrittenForIt)
{
    for (const QString &language : Localizer::supportedLanguages()) {
        SCOPED_TRACE(language.toStdString());
        Fixture f;
        f.localizer = Localizer(language, {});
        const Localizer &texts = f.localizer;

        const CorrectionError textTooLong = f.failure(units(10), units(1201));
        EXPECT_TRUE(textTooLong.message().contains(QLocale(language).toString(1200))) << textTooLong.message().toStdString();
        EXPECT_EQ(textTooLong.message(), texts.format(QStringLiteral("onDevice.textTooLong"), {QLocale(language).toString(1200)}));
        EXPECT_NE(textTooLong.message(), QStringLiteral("onDevice.textTooLong"));

        const CorrectionError instructions = f.failure(units(3000), units(1001));
        EXPECT_EQ(instructions, CorrectionError(texts.text(QStringLiteral("onDevice.instructionsTooLong")),
                                                RetryKind::invalidRequest));
        EXPECT_NE(instructions.message(), QStringLiteral("onDevice.instructionsTooLong"));
    }
    EXPECT_TRUE(Fixture().failure(units(1), units(1201)).message().contains(QStringLiteral("1,200")));
    Fixture german;
    german.localizer = Localizer(QStringLiteral("de"), {});
    EXPECT_TRUE(german.failure(units(1), units(1201)).message().contains(QStringLiteral("1.200")));
}

TEST(FoundationModelsProvider, EachSessionFailureBecomesItsCorrectionError)
{
    const Localizer english(QStringLiteral("en"), {});
    struct Case {
        Kind kind;
        QString message;
        RetryKind retry;
    };
    const Case cases[] = {
        {Kind::textTooLong, english.format(QStringLiteral("onDevice.textTooLong"), {QStringLiteral("1,200")}),
         RetryKind::invalidRequest},
        {Kind::instructionsTooLong, english.text(QStringLiteral("onDevice.instructionsTooLong")), RetryKind::invalidRequest},
        {Kind::contextSizeExceeded, english.text(QStringLiteral("onDevice.instructionsTooLong")), RetryKind::invalidRequest},
        {Kind::guardrailViolation,
         QStringLiteral("The on-device model declined this text (safety guardrails). No correction was applied."),
         RetryKind::invalidRequest},
        {Kind::unsupportedLanguage, QStringLiteral("The on-device model does not support this language."),
         RetryKind::invalidRequest},
        {Kind::rateLimited, QStringLiteral("The on-device model is busy. Try again in a moment."), RetryKind::capacity},
        {Kind::unavailable, kNotAvailable, RetryKind::invalidRequest},
        {Kind::other, QStringLiteral("The on-device model failed to respond."), RetryKind::unknown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        Fixture f;
        f.session->then(OnDeviceFailure(c.kind));
        EXPECT_EQ(f.failure(QStringLiteral("system"), QStringLiteral("user")), CorrectionError(c.message, c.retry));
    }
}

TEST(FoundationModelsProvider, CancellationAndForeignErrorsPassThrough)
{
    Fixture f;
    f.session->then(ScriptedOnDeviceSession::Hang{});
    CancellationSource source;
    QCoro::Task<ProviderResponse> running =
        f.provider().correct(QStringLiteral("s"), QStringLiteral("u"), QStringLiteral("m"), 1, std::nullopt, source.token());
    source.cancel();
    EXPECT_THROW(runToCompletion(std::move(running)), OperationCancelled);

    Fixture g;
    g.session->then(std::make_exception_ptr(std::runtime_error("elsewhere")));
    EXPECT_THROW(g.ask(QStringLiteral("s"), QStringLiteral("u")), std::runtime_error);
}

TEST(FoundationModelsProvider, AnswerCarriesTheCountsAndTheirTotalOnlyWhenBothAreKnown)
{
    Fixture f;
    f.session->then(OnDeviceAnswer{QStringLiteral("Fixed."), 120, 80}).then(OnDeviceAnswer{QStringLiteral("Again."), 120, {}});
    ProviderResponse expected;
    expected.text = QStringLiteral("Fixed.");
    expected.inputTokens = 120;
    expected.outputTokens = 80;
    expected.totalTokens = 200;
    EXPECT_EQ(f.ask(QStringLiteral("system"), QStringLiteral("user"), 0.0), expected);

    const ProviderResponse partial = f.ask(QStringLiteral("system"), QStringLiteral("user"));
    EXPECT_EQ(partial.inputTokens, 120);
    EXPECT_FALSE(partial.totalTokens.has_value());

    // The model id and the output limit play no part; the prompts and the temperature are passed as given.
    ASSERT_EQ(f.session->requests().size(), 2u);
    EXPECT_EQ(f.session->requests()[0].instructions, QStringLiteral("system"));
    EXPECT_EQ(f.session->requests()[0].prompt, QStringLiteral("user"));
    EXPECT_EQ(f.session->requests()[0].temperature, 0.0);
    EXPECT_FALSE(f.session->requests()[1].temperature.has_value());
}

} // namespace
