#include "app/ports/CorrectionServiceProvider.h"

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
    bool busy = false;
    CorrectionServiceProvider provider([&](QString text, WritingStyle style) {
        handed.push_back({text, style});
        return !busy;
    });
    using Refusal = CorrectionServiceProvider::Refusal;

    for (const QString raw : {"grammar", "formal", "informal", "collaborative", "concise"})
        EXPECT_EQ(provider.correct(QStringLiteral("Text"), raw), std::nullopt) << raw.toStdString();
    ASSERT_EQ(handed.size(), 5u);
    EXPECT_EQ(handed[1].style, WritingStyle::formal);
    EXPECT_EQ(handed[1].text, "Text");

    for (const QString raw : {"Formal", "formal ", "", "default"})
        EXPECT_EQ(provider.correct(QStringLiteral("Text"), raw),
                  (Refusal{Refusal::Reason::unknownWritingStyle, QStringLiteral("Unknown writing style")}))
            << raw.toStdString();
    EXPECT_EQ(handed.size(), 5u) << "a refused request hands nothing over";

    EXPECT_EQ(provider.correct(std::nullopt, QStringLiteral("concise")), std::nullopt);
    ASSERT_EQ(handed.size(), 6u);
    EXPECT_EQ(handed.back().text, QString()) << "no text hands over the empty text";

    // A request the flow turns away is handed over (the flow says it is busy) and answered so.
    busy = true;
    EXPECT_EQ(provider.correct(QStringLiteral("Text"), QStringLiteral("formal")),
              (Refusal{Refusal::Reason::busy, QStringLiteral("A correction is already running")}));
    EXPECT_EQ(handed.size(), 7u);
}

} // namespace
