// Texts from outside the program on the pill and the card: a server's model name and error, shown
// as they are and never wider than the screen.
#include "app/hotkey/indicator/view/IndicatorView.h"
#include "tests/support/fixtures/MarkupText.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ww;
using namespace ww::test;

namespace {

TEST(IndicatorOutsideText, AModelNameAndAnErrorInMarkupAreShownAsTheyAre)
{
    const MarkupText markup;
    const IndicatorStrings strings(Localizer(QStringLiteral("en"), {}));
    const IndicatorState states[] = {
        Indicator::Working{markup.text(), strings.styleName(WritingStyle::grammar)},
        Indicator::Failed{strings.correctionFailed(strings.providerName(Provider::apple), markup.text()), std::nullopt},
    };
    for (const IndicatorState &state : states) {
        for (IndicatorStyle style : {IndicatorStyle::pill, IndicatorStyle::card}) {
            IndicatorView view(state, style, strings, {}, {});
            view.setAttribute(Qt::WA_DontShowOnScreen);
            view.show();
            if (style == IndicatorStyle::card || std::holds_alternative<Indicator::Failed>(state))
                EXPECT_TRUE(showsMarkupText(&view));
            EXPECT_TRUE(drawnAsMarkup(&view).isEmpty()) << drawnAsMarkup(&view).join(u'\n').toStdString();
            EXPECT_TRUE(fitsTheScreen(&view));
        }
    }
}

} // namespace
