// Figures as each interface language writes them, whatever the user's system locale says.
#include "app/services/localization/Conventions.h"

#include <gtest/gtest.h>

using namespace ww;

namespace {

// The expected texts are UTF-16 because several contain no-break spaces, written as escapes so
// that they can be told from plain ones.
struct Written {
    const char *language;
    const char16_t *number;
    const char16_t *percent;
    const char16_t *seconds;
    const char16_t *dollars;
    const char16_t *dateTime;
};

TEST(Conventions, EachLanguageWritesFiguresItsOwnWay)
{
    const Written cases[] = {
        {"en", u"1,442", u"13%", u"1.4\u00A0s", u"$0.020", u"12/15/26 9:30 AM"},
        {"de", u"1.442", u"13\u00A0%", u"1,4\u00A0s", u"0,020\u00A0$", u"15.12.26 09:30"},
        {"fr", u"1\u202F442", u"13\u00A0%", u"1,4\u00A0s", u"0,020\u00A0$", u"15/12/2026 09:30"},
        {"tr", u"1.442", u"%13", u"1,4\u00A0sn", u"$0,020", u"15.12.2026 09:30"},
    };
    const QDateTime when(QDate(2026, 12, 15), QTime(9, 30));
    for (const Written &c : cases) {
        SCOPED_TRACE(c.language);
        // The preferred language is en-US in every row, so a figure that followed it instead of
        // the chosen language would fail for de, fr and tr.
        const Localizer localizer(QString::fromLatin1(c.language), {QStringLiteral("en-US")});
        EXPECT_EQ(conventions::number(localizer, 1442), QString::fromUtf16(c.number));
        // Unlike number, count does not group digits: 1442 stays 1442 in all four languages.
        EXPECT_EQ(conventions::count(localizer, 1442), QStringLiteral("1442"));
        EXPECT_EQ(conventions::percent(localizer, 13), QString::fromUtf16(c.percent));
        EXPECT_EQ(conventions::seconds(localizer, 1.44), QString::fromUtf16(c.seconds));
        // The last argument is the number of decimals, so 0.02 is padded to 0.020.
        EXPECT_EQ(conventions::dollars(localizer, 0.02, 3), QString::fromUtf16(c.dollars));
        EXPECT_EQ(conventions::dateTime(localizer, when), QString::fromUtf16(c.dateTime));
    }
}

// "system" follows the user's language, not the locale's other settings.
TEST(Conventions, TheSystemChoiceWritesAsTheLanguageItResolvesTo)
{
    // Swiss number style differs from German, with an apostrophe between thousands. Expecting
    // 1.234,500 shows that the region is dropped and plain German conventions apply.
    const Localizer system(QStringLiteral("system"), {QStringLiteral("de-CH"), QStringLiteral("en-US")});
    EXPECT_EQ(conventions::dollars(system, 1234.5, 3), QStringLiteral("1.234,500\u00A0$"));
    EXPECT_EQ(conventions::seconds(system, 0.0), QStringLiteral("0,0\u00A0s"));
}

} // namespace
