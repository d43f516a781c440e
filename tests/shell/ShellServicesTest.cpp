#include "app/ports/CorrectionServiceProvider.h"
#include "app/shell/ActivityKeeper.h"
#include "app/shell/AppUpdates.h"
#include "tests/support/fakes/FakeUpdaterController.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace ww;

namespace {

class CountingHost final : public ActivityHost {
public:
    ActivityToken beginActivity(std::uint64_t options, const QString &reason) override
    {
        ++begun;
        lastOptions = options;
        lastReason = reason;
        return std::make_shared<int>(1);
    }
    void disableAutomaticTermination(const QString &reason) override
    {
        ++automatic;
        automaticReason = reason;
    }
    void disableSuddenTermination() override { ++sudden; }

    std::atomic<int> begun{0}, automatic{0}, sudden{0};
    std::uint64_t lastOptions = 0;
    QString lastReason, automaticReason;
};

TEST(ActivityKeeper, BeginsOneActivityHoweverOftenItIsStarted)
{
    auto host = std::make_shared<CountingHost>();
    ActivityKeeper keeper(host);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { keeper.start(); });
    for (std::thread &thread : threads)
        thread.join();
    keeper.start();

    EXPECT_EQ(host->begun, 1);
    EXPECT_EQ(host->automatic, 1);
    EXPECT_EQ(host->sudden, 1);
    EXPECT_EQ(host->lastOptions, 0x00EFFFFFu);
    EXPECT_EQ(host->lastReason, "Wordwarden listens for the global shortcut");
    EXPECT_EQ(host->automaticReason, "Wordwarden");
}

struct Handed {
    QString text;
    WritingStyle style;
};

TEST(CorrectionServiceProvider, HandsOverOnlyAStyleNamedExactly)
{
    std::vector<Handed> handed;
    CorrectionServiceProvider provider([&](QString text, WritingStyle style) { handed.push_back({text, style}); });

    for (const QString raw : {"grammar", "formal", "informal", "collaborative", "concise"})
        EXPECT_EQ(provider.correct(QStringLiteral("Text"), raw), std::nullopt) << raw.toStdString();
    ASSERT_EQ(handed.size(), 5u);
    EXPECT_EQ(handed[1].style, WritingStyle::formal);
    EXPECT_EQ(handed[1].text, "Text");

    for (const QString raw : {"Formal", "formal ", "", "default"})
        EXPECT_EQ(provider.correct(QStringLiteral("Text"), raw), QStringLiteral("Unknown writing style")) << raw.toStdString();
    EXPECT_EQ(handed.size(), 5u) << "a refused request hands nothing over";

    EXPECT_EQ(provider.correct(std::nullopt, QStringLiteral("concise")), std::nullopt);
    ASSERT_EQ(handed.size(), 6u);
    EXPECT_EQ(handed.back().text, QString()) << "no text hands over the empty text";
}

struct EnvironmentCase {
    const char *name;
    std::vector<std::pair<QString, QString>> variables;
    bool starts;
};

class AppUpdatesStart : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(AppUpdatesStart, StartsTheUpdaterExceptUnderTheTestHarness)
{
    auto controller = std::make_unique<test::FakeUpdaterController>();
    test::FakeUpdaterController &fake = *controller;
    AppUpdates updates(std::move(controller));
    EXPECT_FALSE(updates.canCheck()) << "the unstarted updater's answer";

    QProcessEnvironment environment;
    for (const auto &[name, value] : GetParam().variables)
        environment.insert(name, value);
    updates.start(environment);

    EXPECT_EQ(fake.starts, GetParam().starts ? 1 : 0);
    EXPECT_EQ(updates.canCheck(), GetParam().starts);
    updates.checkForUpdates();
    EXPECT_EQ(fake.checks, 1) << "a check the user asks for works either way";
}

INSTANTIATE_TEST_SUITE_P(
    Environments, AppUpdatesStart,
    testing::Values(EnvironmentCase{"empty", {}, true},
                    EnvironmentCase{"others", {{"HOME", "/home/u"}, {"XCTestConfiguration", "x"}}, true},
                    EnvironmentCase{"harness", {{"XCTestConfigurationFilePath", "/tmp/x.xctestconfiguration"}}, false},
                    EnvironmentCase{"harnessEmptyValue", {{"HOME", "/home/u"}, {"XCTestConfigurationFilePath", ""}}, false}),
    [](const testing::TestParamInfo<EnvironmentCase> &info) { return std::string(info.param.name); });

} // namespace
