#include "app/ports/CorrectionServiceProvider.h"
#include "app/shell/AppUpdates.h"
#include "tests/support/fakes/FakeUpdaterController.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ww;

namespace {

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
