/*
 * Builds indicator views directly from a state, a style and strings, without a panel, and checks
 * the texts, buttons and symbols they contain. laidOut returns a view whose layout has run
 * although it never appears on the screen. The list helpers turn its child widgets into string
 * lists that are compared whole, so an extra text fails a test just as an absent one does. Tests
 * of buttons pass callbacks in and record what a click calls. The last test draws the table of
 * states into image files and checks only that each picture holds something.
 */
#include "app/hotkey/indicator/view/IndicatorView.h"

#include "app/hotkey/indicator/view/CardView.h"
#include "app/hotkey/indicator/view/PillView.h"
#include "app/hotkey/indicator/view/SymbolView.h"
#include "tests/hotkey/indicator/view/IndicatorViewFixture.h"
#include "tests/support/fixtures/WidgetChecks.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QPalette>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

// The caller owns the view and has to keep it for as long as it uses child widgets found in it.
std::unique_ptr<IndicatorView> laidOut(const IndicatorState &state, IndicatorStyle style, const IndicatorStrings &strings,
                                       const IndicatorActions &actions = {}, const QString &undoKey = {})
{
    auto view = std::make_unique<IndicatorView>(state, style, strings, actions, undoKey);
    // Set before show, so that the view is laid out and counts as visible without appearing on the
    // screen.
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->show(); // layouts place their widgets once shown
    return view;
}

// One text of every widget of a kind in the view, in the order they were made.
template <typename W, typename Text>
QStringList each(QWidget *view, Text text)
{
    // findChildren searches the whole tree below the view, so widgets nested in containers are
    // listed as well.
    QStringList texts;
    for (W *widget : view->findChildren<W *>())
        texts << text(widget);
    return texts;
}

QStringList labelTexts(QWidget *view) { return each<QLabel>(view, [](QLabel *label) { return label->text(); }); }
QStringList buttonTitles(QWidget *view) { return each<QPushButton>(view, [](QPushButton *button) { return button->text(); }); }
QStringList symbols(QWidget *view) { return each<SymbolView>(view, [](SymbolView *symbol) { return symbol->name(); }); }

const IndicatorStrings &english()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // each view made from it.
    static const IndicatorStrings strings(Localizer(QStringLiteral("en"), {}));
    return strings;
}

TEST(IndicatorView, NoTextIsCutInAnyLanguageStateOrStyle)
{
    for (const QString &language : Localizer::supportedLanguages()) {
        const IndicatorStrings strings(Localizer(language, {}));
        for (const NamedState &named : everyState(strings)) {
            for (IndicatorStyle style : {IndicatorStyle::pill, IndicatorStyle::card}) {
                const auto view = laidOut(named.state, style, strings, {}, named.undoKey);
                EXPECT_THAT(cutTexts(view.get()), ::testing::IsEmpty())
                    << language.toStdString() << " " << named.name << " " << rawValue(style).toStdString();
                if (style == IndicatorStyle::card) {
                    // The card keeps one width in each language, so a longer translation can only
                    // make it taller. The pill is not held to an exact width here.
                    EXPECT_EQ(view->width(), 280) << language.toStdString() << " " << named.name;
                }
            }
        }
    }
}

TEST(IndicatorView, APillResultShowsOnlyTheCheckmarkAndTheText)
{
    // Both states carry a duration and edits, and the first one could be undone, yet the pill must
    // leave all of that out.
    for (const IndicatorState &state : {IndicatorState(Indicator::Done{DoneKind::replaced, 1500, 4, true}),
                                        IndicatorState(Indicator::Done{DoneKind::copied, 1500, 4, false})}) {
        const auto view = laidOut(state, IndicatorStyle::pill, english());
        EXPECT_EQ(symbols(view.get()), QStringList{QStringLiteral("checkmark")});
        EXPECT_EQ(labelTexts(view.get()), QStringList{english().doneText(std::get<Indicator::Done>(state).kind)});
        EXPECT_TRUE(buttonTitles(view.get()).isEmpty());
    }
}

TEST(IndicatorView, TheCardShowsTheLinesAndButtonsOfEachResult)
{
    const IndicatorStrings &s = english();
    // The cases other than restored share the duration 900 and 0 edits, so one expected line
    // serves them; restored must show no such line.
    const QString numbers = s.duration(900) + QStringLiteral(" \u00B7 ") + s.edits(0);
    const QString key = QStringLiteral("Ctrl+Shift+Z");
    struct Case {
        const char *what;
        Indicator::Done done;
        QStringList labels;
        QStringList buttons;
        QString undoKey = {};
    };
    const Case cases[] = {
        {"unchanged", {DoneKind::unchanged, 900, 0, false}, {s.unchanged, numbers}, {}},
        {"copied", {DoneKind::copied, 900, 0, false}, {s.copied, numbers}, {s.review}},
        {"replaced with undo", {DoneKind::replaced, 900, 0, true}, {s.replaced, numbers}, {s.undo, s.review}},
        {"replaced with undo and its key", {DoneKind::replaced, 900, 0, true}, {s.replaced, numbers, s.undoKey(key)},
         {s.undo, s.review}, key},
        // A key the program holds for nothing to undo is never said.
        {"replaced without undo", {DoneKind::replaced, 900, 0, false}, {s.replaced, numbers}, {s.review}, key},
        {"restored", {DoneKind::restored, 0, 0, false}, {s.restored}, {}},
    };
    for (const Case &c : cases) {
        const auto view = laidOut(c.done, IndicatorStyle::card, s, {}, c.undoKey);
        EXPECT_EQ(labelTexts(view.get()), c.labels) << c.what;
        EXPECT_EQ(buttonTitles(view.get()), c.buttons) << c.what;
        EXPECT_EQ(symbols(view.get()), QStringList{QStringLiteral("checkmark.circle.fill")}) << c.what;
        // Index 0 below is Undo, since the expected titles of each case with canUndo begin with
        // it. Without a key its description must be empty.
        if (c.done.canUndo) {
            // A screen reader hears the key with the button.
            EXPECT_EQ(view->findChildren<QPushButton *>().at(0)->accessibleDescription(), c.undoKey.isEmpty() ? QString() : s.undoKey(key))
                << c.what;
        }
    }
}

TEST(IndicatorView, WorkingShowsProgressAndInTheCardTheModelAndStyle)
{
    const IndicatorState working = Indicator::Working{QStringLiteral("GPT-5.4 mini"), QStringLiteral("Concise")};
    // The temporary view lives until the end of the statement, long enough for its texts to be
    // copied into the list.
    EXPECT_EQ(labelTexts(laidOut(working, IndicatorStyle::pill, english()).get()), QStringList{english().correcting});
    EXPECT_EQ(labelTexts(laidOut(working, IndicatorStyle::card, english()).get()),
              (QStringList{english().correcting, QStringLiteral("GPT-5.4 mini \u00B7 Concise")}));
}

TEST(IndicatorView, AFailureShowsItsMessageAndOnlyItsOwnButton)
{
    const IndicatorState plain = Indicator::Failed{QStringLiteral("Nothing to undo."), std::nullopt};
    const IndicatorState withAction = Indicator::Failed{QStringLiteral("Add your OpenAI API key in Settings."), IndicatorAction::openSettings};

    // The pill writes its mark as a text label of its own, hence two labels; the card draws a
    // symbol instead and has only the message.
    EXPECT_EQ(labelTexts(laidOut(plain, IndicatorStyle::pill, english()).get()), (QStringList{"!", "Nothing to undo."}));
    EXPECT_TRUE(buttonTitles(laidOut(plain, IndicatorStyle::pill, english()).get()).isEmpty());
    const auto card = laidOut(plain, IndicatorStyle::card, english());
    EXPECT_EQ(labelTexts(card.get()), QStringList{"Nothing to undo."});
    EXPECT_EQ(symbols(card.get()), QStringList{QStringLiteral("exclamationmark.triangle.fill")});
    EXPECT_TRUE(buttonTitles(card.get()).isEmpty());

    for (IndicatorStyle style : {IndicatorStyle::pill, IndicatorStyle::card}) {
        // Made anew for each style, so each view has to report exactly one action for its one
        // click.
        std::vector<IndicatorAction> performed;
        IndicatorActions actions;
        actions.perform = [&](IndicatorAction action) { performed.push_back(action); };
        const auto view = laidOut(withAction, style, english(), actions);
        const auto buttons = view->findChildren<QPushButton *>();
        // ASSERT and not EXPECT, because buttons[0] below may be read only if the button exists.
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), english().openSettings);
        buttons[0]->click();
        EXPECT_EQ(performed, std::vector<IndicatorAction>{IndicatorAction::openSettings});
    }
}

TEST(IndicatorView, TheCardButtonsCallUndoAndReview)
{
    std::vector<std::string> calls;
    IndicatorActions actions;
    actions.undo = [&] { calls.push_back("undo"); };
    actions.review = [&] { calls.push_back("review"); };
    const auto view = laidOut(Indicator::Done{DoneKind::replaced, 900, 2, true}, IndicatorStyle::card, english(), actions);
    // The clicks follow the order of the buttons in the view, so the expected list also pins Undo
    // before Review. The callbacks only record, so the view lasts through both clicks.
    for (QPushButton *button : view->findChildren<QPushButton *>())
        button->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"undo", "review"}));
}

TEST(IndicatorView, ALongMessageWrapsWithinTheWidth)
{
    const QString message = QStringLiteral("This message is much longer than the indicator is wide, so it has to wrap onto several lines.");
    const auto pill = laidOut(Indicator::Failed{message, std::nullopt}, IndicatorStyle::pill, english());
    // Index 0 is the pill's "!" label, so the message comes second.
    QLabel *pillMessage = pill->findChildren<QLabel *>().at(1);
    EXPECT_LE(pillMessage->width(), 280);
    // More than two line heights means at least three lines: with a line height of 16 the label
    // must be taller than 32. The width check alone would also pass for a text cut off at the
    // edge.
    EXPECT_GT(pillMessage->height(), 2 * pillMessage->fontMetrics().height());
    const auto card = laidOut(Indicator::Failed{message, std::nullopt}, IndicatorStyle::card, english());
    EXPECT_EQ(card->width(), 280);
    // The card has no "!" label, so its message is at index 0.
    EXPECT_GT(card->findChildren<QLabel *>().at(0)->height(), 2 * pillMessage->fontMetrics().height());
}

// Stops at the first pixel that differs from the backdrop. An exact comparison works because the
// backdrops used here are opaque, and premultiplied storage leaves opaque colours unchanged.
bool paintsSomething(const QImage &image, const QColor &backdrop)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != backdrop)
                return true;
    return false;
}

// Renders every state in both looks and all languages as PNG, on a light and a dark desktop, at
// ratios 1 and 2, each alone and on one sheet per look, language and desktop. The pictures are kept
// for looking at in WORDWARDEN_SCREENSHOTS when it is set, else in a folder removed afterwards.
TEST(IndicatorView, RendersEveryStateForLooking)
{
    QTemporaryDir scratch;
    const QString folder = qEnvironmentVariableIsEmpty("WORDWARDEN_SCREENSHOTS") ? scratch.path()
                                                                                : qEnvironmentVariable("WORDWARDEN_SCREENSHOTS");
    QDir().mkpath(folder);
    const QPalette light = QApplication::palette();
    const QPalette dark = darkPalette();
    constexpr int pad = 12;
    for (const auto &[appearance, palette, backdrop] :
         {std::tuple{"light", light, QColor(0xd8, 0xdc, 0xe2)}, std::tuple{"dark", dark, QColor(0x1b, 0x1f, 0x26)}}) {
        QApplication::setPalette(palette);
        for (const QString &language : Localizer::supportedLanguages()) {
            const IndicatorStrings strings(Localizer(language, {}));
            for (IndicatorStyle style : {IndicatorStyle::pill, IndicatorStyle::card}) {
                for (int ratio : {1, 2}) {
                    std::vector<QImage> pictures;
                    for (const NamedState &named : everyState(strings)) {
                        const auto view = laidOut(named.state, style, strings, {}, named.undoKey);
                        // Sized in device pixels with the padding on all sides: a view of 280 by
                        // 100 gives 304 by 124 at ratio 1 and 608 by 248 at ratio 2.
                        QImage image((view->size() + QSize(2 * pad, 2 * pad)) * ratio, QImage::Format_ARGB32_Premultiplied);
                        // From here on, drawing into the image uses logical coordinates, so the
                        // same padding offset is right at both ratios.
                        image.setDevicePixelRatio(ratio);
                        image.fill(backdrop);
                        // DrawWindowBackground is left out, so the backdrop stays wherever the
                        // view itself paints nothing. With it, the plain window background alone
                        // could satisfy the check below.
                        view->render(&image, QPoint(pad, pad), QRegion(), QWidget::DrawChildren);
                        EXPECT_TRUE(paintsSomething(image, backdrop)) << named.name;
                        // The strings fill %1 to %5 in one call, and the ratio then takes %6, the
                        // place that is left.
                        image.save(QStringLiteral("%1/%2-%3-%4-%5@%6x.png")
                                       .arg(folder, rawValue(style), QString::fromStdString(named.name), language,
                                            QString::fromUtf8(appearance))
                                       .arg(ratio));
                        pictures.push_back(image);
                    }
                    // These sizes are device pixels whatever the picture's ratio. The sheet
                    // becomes as wide as the widest picture and as high as all of them stacked:
                    // heights of 124 and 148 give 272, with the second picture at y 124.
                    int width = 0;
                    int height = 0;
                    for (const QImage &picture : pictures) {
                        width = std::max(width, picture.width());
                        height += picture.height();
                    }
                    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
                    sheet.fill(backdrop);
                    QPainter painter(&sheet);
                    int y = 0;
                    for (QImage &picture : pictures) {
                        // At ratio 2 the painter would draw the picture at half its pixel size
                        // while y advances by the full height, leaving gaps. Ratio 1 puts each
                        // pixel on one pixel of the sheet.
                        picture.setDevicePixelRatio(1);
                        painter.drawImage(0, y, picture);
                        y += picture.height();
                    }
                    painter.end();
                    sheet.save(QStringLiteral("%1/sheet-%2-%3-%4@%5x.png")
                                   .arg(folder, rawValue(style), language, QString::fromUtf8(appearance))
                                   .arg(ratio));
                }
            }
        }
    }
    // The palette belongs to the whole application, and the loop ends with the dark one, which
    // later tests would otherwise inherit.
    QApplication::setPalette(light);
}

} // namespace
