// The look in every language and palette: no control narrower than its text needs, accessible
// names on the controls without a visible label, and, when WORDWARDEN_SCREENSHOTS names a folder,
// a picture of each tab in it.
#include "app/settings/view/ProvidersTab.h"
#include "app/settings/view/SettingsWindow.h"
#include "tests/settings/SettingsFixture.h"
#include "app/settings/view/UnsavedKeysQuestion.h"
#include "core/async/RunToCompletion.h"
#include "core/storage/RegularFile.h"
#include "tests/settings/view/SettingsWindowFixture.h"
#include "tests/support/fixtures/RenderedContrast.h"
#include "tests/support/fixtures/WidgetChecks.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyleFactory>
#include <QTabBar>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

#include <functional>

using namespace ww;
using namespace ww::test;

namespace {

const char *const kTabNames[] = {"general", "providers", "correction", "sound", "usage"};

// A window with something in every part: keys, a passed and a failed test, a saved message, usage.
void fill(SettingsWindowFixture &f)
{
    runToCompletion(f.keys->saveKeys({{Provider::openai, QStringLiteral("sk-proj-123456")}, {Provider::anthropic, QStringLiteral("sk-ant-1")}}));
    f.settings.store->setCustomRules(QStringLiteral("Keep product names in English."));
    f.onDevice->current = OnDeviceStatus::available();
    f.onDevice->listed = {QStringLiteral("gemma3:4b"), QStringLiteral("qwen3:8b")};
    f.controller->providers().setOnDeviceEnabled(true);
    f.updates.lastCheck = QDateTime(QDate(2026, 12, 15), QTime(9, 30));
    const struct {
        double hoursAgo;
        Provider provider;
        const char *model;
        bool success;
        int ms;
        std::int64_t tokens;
        const char *error;
    } rows[] = {
        {50, Provider::anthropic, "claude-sonnet-5-5", true, 2100, 1450, nullptr},
        {30, Provider::openai, "gpt-5.4-mini", true, 1200, 830, nullptr},
        {20, Provider::openrouter, "openrouter/free", false, 800, 0, "Rate limit reached for the free model; try again in a minute."},
        {5, Provider::openai, "gpt-5.4-mini", true, 950, 612, nullptr},
        {3, Provider::apple, "gemma3:4b", true, 2600, 540, nullptr},
        {1, Provider::anthropic, "claude-sonnet-5-5", true, 1750, 2210, nullptr},
    };
    for (const auto &row : rows) {
        UsageEntry entry;
        entry.timestamp = kUsageNow - row.hoursAgo * 3600'000;
        entry.provider = row.provider;
        entry.model = QString::fromLatin1(row.model);
        entry.success = row.success;
        entry.durationMs = row.ms;
        entry.inputTokens = row.tokens * 2 / 3;
        entry.outputTokens = row.tokens - row.tokens * 2 / 3;
        if (row.error)
            entry.error = QString::fromLatin1(row.error);
        f.history->entries.push_back(entry);
    }
    f.controller->show();
    ProvidersViewModel &providers = f.controller->providers();
    providers.setDraft(Provider::mistral, QString());
    (void)providers.testKey(Provider::openai);
    f.made.back()->answer({QStringLiteral("ok"), 1, 1});
    (void)providers.testKey(Provider::mistral);
    (void)providers.testKey(Provider::anthropic); // refused: the longest message a test gives
    f.made.back()->fail(std::make_exception_ptr(
        CorrectionError(QStringLiteral("Request failed (HTTP 401): invalid API key"), RetryKind::authentication)));
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// Tab `i` brought to the front: its label and every text of it fit.
void expectTabFits(SettingsWindow &window, int i)
{
    window.tabs()->setCurrentIndex(i);
    for (int turn = 0; turn < 5; ++turn)
        QApplication::processEvents();
    QTabBar *bar = window.tabs()->tabBar();
    EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
    EXPECT_THAT(cutTexts(window.tabs()->widget(i)), ::testing::IsEmpty());
    EXPECT_THAT(textsCutAtTheTop(window.tabs()->widget(i)), ::testing::IsEmpty());
}

class SettingsLook : public ::testing::TestWithParam<const char *> {};

TEST_P(SettingsLook, NoTextIsCutOffInLightOrDark)
{
    const QString language = QString::fromLatin1(GetParam());
    const QString folder = qEnvironmentVariable("WORDWARDEN_SCREENSHOTS");
    // Fusion unless the run names another style (QT_STYLE_OVERRIDE=Adwaita), as the desktop would.
    QApplication::setStyle(QStyleFactory::create(qEnvironmentVariable("QT_STYLE_OVERRIDE", QStringLiteral("Fusion"))));
    const QPalette light = QApplication::style()->standardPalette();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? darkPalette() : light);
        SettingsWindowFixture f(language);
        fill(f);
        SettingsWindow &window = f.controller->window();
        for (int i = 0; i < window.tabs()->count(); ++i) {
            SCOPED_TRACE(kTabNames[i]);
            expectTabFits(window, i);
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                const QString name = QStringLiteral("%1/settings-%2-%3%4%5.png")
                                         .arg(folder, QString::fromLatin1(kTabNames[i]), language,
                                              dark ? QStringLiteral("-dark") : QString(),
                                              window.devicePixelRatioF() > 1 ? QStringLiteral("@2x") : QString());
                EXPECT_TRUE(window.grab().save(name));
                // And scrolled to its end, for the parts below the fold.
                if (auto *scroll = window.tabs()->widget(i)->findChild<QScrollArea *>(); scroll && scroll->verticalScrollBar()->maximum() > 0) {
                    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                    QApplication::processEvents();
                    EXPECT_TRUE(window.grab().save(QString(name).replace(QStringLiteral(".png"), QStringLiteral("-end.png"))));
                    scroll->verticalScrollBar()->setValue(0);
                }
            }
        }
    }
    QApplication::setPalette(light);
}

// The section of the model on this computer with an address not on it, a server answering there
// or not, and with a name that resolves to nothing: every text whole, in light and dark.
TEST_P(SettingsLook, TheModelOnThisComputerAwayFromItShowsEveryText)
{
    const QString language = QString::fromLatin1(GetParam());
    QApplication::setStyle(QStyleFactory::create(qEnvironmentVariable("QT_STYLE_OVERRIDE", QStringLiteral("Fusion"))));
    const QPalette light = QApplication::style()->standardPalette();
    const struct {
        const char *name;
        const char *address;
        OnDeviceStatus status;
    } cases[] = {
        {"away-silent", "http://192.168.1.50:11434/v1", OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled)},
        {"away-answering", "http://192.168.1.50:11434/v1", OnDeviceStatus::available()},
        {"unresolved", "http://localhost.:11434/v1", OnDeviceStatus::unavailable(OnDeviceUnavailableReason::nameNotResolved)},
    };
    for (const bool dark : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + c.name);
            QApplication::setPalette(dark ? darkPalette() : light);
            SettingsWindowFixture f(language);
            f.settings.store->setLocalModelAddress(QString::fromLatin1(c.address));
            f.onDevice->current = c.status;
            if (c.status.isAvailable())
                f.onDevice->listed = {QStringLiteral("gemma3:4b"), QStringLiteral("qwen3:8b")};
            f.controller->show();
            SettingsWindow &window = f.controller->window();
            expectTabFits(window, 1);
            if (auto *scroll = window.tabs()->widget(1)->findChild<QScrollArea *>())
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QApplication::processEvents();
            saveScreenshot(&window, QStringLiteral("settings-providers-%1-%2%3")
                                        .arg(QLatin1String(c.name), language, dark ? QStringLiteral("-dark") : QString()));
        }
    }
    QApplication::setPalette(light);
}

// A typed server address, one that cannot be used (saved, to show why not) and one that can (not
// saved yet), with the notice below the tabs that settings are not in the settings file: every text
// whole, in light and dark.
TEST_P(SettingsLook, ATypedAddressAndUnsavedSettingsShowEveryText)
{
    const QString language = QString::fromLatin1(GetParam());
    QApplication::setStyle(QStyleFactory::create(qEnvironmentVariable("QT_STYLE_OVERRIDE", QStringLiteral("Fusion"))));
    const QPalette light = QApplication::style()->standardPalette();
    for (const bool dark : {false, true}) {
        for (const char *typed : {"file:///etc/passwd", "http://127.0.0.1:8080/v1"}) {
            SCOPED_TRACE(std::string(dark ? "dark, " : "light, ") + typed);
            const bool usable = QString::fromLatin1(typed).startsWith(u"http");
            QApplication::setPalette(dark ? darkPalette() : light);
            SettingsWindowFixture f(language);
            f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
            f.controller->show();
            SettingsWindow &window = f.controller->window();
            window.tabs()->setCurrentIndex(1);
            ProvidersTab &tab = f.controller->providersTab();
            // Settings the file does not take: a folder where it should be.
            const QString file = f.settings.folder.filePath(QStringLiteral("settings.json"));
            QFile::remove(file);
            QDir().mkpath(file);
            f.settings.store->setAutoPaste(false);
            f.settings.store->defaults().setValue(QStringLiteral("x"), QString(maxOwnFileBytes - 400, u'a'));
            f.settings.store->setModel(QString(600, u'm'));
            QLineEdit *address = tab.localModelAddressField();
            address->setFocus();
            address->selectAll();
            QTest::keyClicks(address, QString::fromLatin1(typed));
            if (!usable)
                tab.saveButton()->click();
            expectTabFits(window, 1);
            EXPECT_TRUE(tab.addressNote()->isVisible());
            EXPECT_TRUE(window.notice()->isVisible());
            EXPECT_THAT(cutTexts(&window), ::testing::IsEmpty());
            if (auto *scroll = window.tabs()->widget(1)->findChild<QScrollArea *>())
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QApplication::processEvents();
            saveScreenshot(&window, QStringLiteral("settings-providers-address-%1-%2%3")
                                        .arg(usable ? QStringLiteral("draft") : QStringLiteral("refused"),
                                             language, dark ? QStringLiteral("-dark") : QString()));
            QDir(file).removeRecursively();
        }
    }
    QApplication::setPalette(light);
}

// The questions about unsaved keys: every text whole, in light and dark; Save is the default only
// while no typed key failed its test.
TEST_P(SettingsLook, UnsavedKeysQuestionsShowEveryText)
{
    const QString language = QString::fromLatin1(GetParam());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette light = QApplication::style()->standardPalette();
    const SettingsStrings strings = stringsIn(language);
    struct Question {
        const char *name;
        std::function<std::unique_ptr<QMessageBox>()> make;
        QString text;
        QMessageBox::StandardButton byDefault;
    };
    const Question questions[] = {
        {"unsaved-keys", [&] { return unsavedKeysQuestion(strings, UnsavedDrafts::keys, false, nullptr); },
         strings.unsavedKeysQuestion, QMessageBox::Save},
        {"unsaved-failed-key", [&] { return unsavedKeysQuestion(strings, UnsavedDrafts::keys, true, nullptr); },
         strings.unsavedKeysQuestion, QMessageBox::Discard},
        {"unsaved-address", [&] { return unsavedKeysQuestion(strings, UnsavedDrafts::address, false, nullptr); },
         strings.unsavedAddressQuestion, QMessageBox::Save},
        {"unsaved-keys-and-address", [&] { return unsavedKeysQuestion(strings, UnsavedDrafts::keysAndAddress, false, nullptr); },
         strings.unsavedKeysAndAddressQuestion, QMessageBox::Save},
        {"rejected-key", [&] { return rejectedKeyQuestion(strings, nullptr); }, strings.rejectedKeyQuestion, QMessageBox::Discard},
    };
    for (const Question &q : questions) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(q.name) + (dark ? " dark" : " light"));
            QApplication::setPalette(dark ? darkPalette() : light);
            const std::unique_ptr<QMessageBox> question = q.make();
            question->show();
            QApplication::processEvents();
            EXPECT_EQ(question->text(), q.text);
            EXPECT_THAT(cutTexts(question.get()), ::testing::IsEmpty());
            EXPECT_EQ(question->defaultButton(), question->button(q.byDefault));
            for (const QString &text : {strings.saveKeys, strings.discardKeys, strings.cancel})
                EXPECT_TRUE(buttonTitled(question.get(), text)) << text.toStdString();
            saveScreenshot(question.get(), QStringLiteral("settings-%1-%2%3")
                                               .arg(QString::fromLatin1(q.name), language, dark ? QStringLiteral("-dark") : QString()));
            question->hide();
        }
    }
    QApplication::setPalette(light);
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsLook, ::testing::Values("en", "de", "fr", "tr"));

// A language changed while the window is open: every tab fits its new texts as after a restart.
TEST(SettingsLookLanguageChange, NoTextIsCutOffAfterALiveLanguageChange)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    forEachLanguageChange([](const QString &before, const QString &language, bool dark) {
        SCOPED_TRACE((before + " to " + language + (dark ? " dark" : "")).toStdString());
        SettingsWindowFixture f(before);
        fill(f);
        SettingsWindow &window = f.controller->window();
        for (int i = 0; i < window.tabs()->count(); ++i) { // each tab seen once in the old language
            window.tabs()->setCurrentIndex(i);
            QApplication::processEvents();
        }
        f.controller->apply(stringsIn(language));
        for (int i = 0; i < window.tabs()->count(); ++i) {
            SCOPED_TRACE(kTabNames[i]);
            expectTabFits(window, i);
            saveScreenshot(&window, QStringLiteral("settings-%1-%2-to-%3%4%5")
                                        .arg(QString::fromLatin1(kTabNames[i]), before, language,
                                             dark ? QStringLiteral("-dark") : QString(),
                                             window.devicePixelRatioF() > 1 ? QStringLiteral("@2x") : QString()));
        }
    });
}

// Under each common style: at the size the window opens with, every control of every tab is in view
// (Check Now and Export too) and no two buttons touch; at its smallest, every text still fits.
class SettingsStyles : public ::testing::TestWithParam<const char *> {};

TEST_P(SettingsStyles, EveryControlIsInViewAtTheFirstSize)
{
    QStyle *style = QStyleFactory::create(QString::fromLatin1(GetParam()));
    if (!style)
        GTEST_SKIP() << GetParam() << " is not installed";
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
    for (const QString &language : Localizer::supportedLanguages()) {
        SCOPED_TRACE(language.toStdString());
        SettingsWindowFixture f(language);
        fill(f);
        SettingsWindow &window = f.controller->window();
        EXPECT_LE(window.height(), window.screen()->availableGeometry().height()) << "the window opens on its screen";
        for (int i = 0; i < window.tabs()->count(); ++i) {
            SCOPED_TRACE(kTabNames[i]);
            expectTabFits(window, i);
            // As the window opens, and grows as a tab comes to the front, on a screen with the room for it.
            window.resize(window.size().expandedTo(window.sizeShowingEveryControl()));
            for (int turn = 0; turn < 5; ++turn)
                QApplication::processEvents();
            auto *scroll = window.tabs()->widget(i)->findChild<QScrollArea *>();
            ASSERT_TRUE(scroll);
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "nothing below the fold";
            saveScreenshot(&window, QStringLiteral("settings-%1-%2-%3").arg(QString::fromLatin1(GetParam()).toLower(),
                                                                          QString::fromLatin1(kTabNames[i]), language));
        }
        ProvidersTab &providers = f.controller->providersTab();
        const QRect revert(providers.revertButton()->mapTo(&window, QPoint()), providers.revertButton()->size());
        const QRect save(providers.saveButton()->mapTo(&window, QPoint()), providers.saveButton()->size());
        EXPECT_GE(save.left() - revert.right(), 6) << "Revert and Save stand apart";

        window.resize(SettingsWindow::contentSize);
        for (int i = 0; i < window.tabs()->count(); ++i) {
            SCOPED_TRACE(std::string("smallest size, ") + kTabNames[i]);
            expectTabFits(window, i);
        }
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
}

// Fusion is what Qt draws with on a desktop without a style of its own; Windows is Qt's other built-in
// style; Adwaita is the look of GNOME's own applications.
INSTANTIATE_TEST_SUITE_P(Styles, SettingsStyles, ::testing::Values("Fusion", "Windows", "Adwaita"));

// Every control the keyboard reaches is named for screen readers, by its own text or an accessible name.
TEST(SettingsLookAccessibility, EveryFocusableControlHasAName)
{
    SettingsWindowFixture f;
    fill(f);
    SettingsWindow &window = f.controller->window();
    for (int i = 0; i < window.tabs()->count(); ++i) {
        window.tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        QWidget *tab = window.tabs()->widget(i);
        for (QWidget *widget : tab->findChildren<QWidget *>()) {
            if (!widget->isVisibleTo(tab) || widget->focusPolicy() == Qt::NoFocus || qobject_cast<QScrollArea *>(widget))
                continue;
            const auto *button = qobject_cast<QAbstractButton *>(widget);
            const bool named = !widget->accessibleName().isEmpty() || (button && !button->text().isEmpty());
            EXPECT_TRUE(named) << kTabNames[i] << ": " << widget->metaObject()->className();
        }
    }
}

} // namespace

namespace {

// The desktop switching from light to dark mid-run recolours hints and tab symbols.
TEST(SettingsLookPalette, SwitchingToDarkRecoloursHintsAndSymbols)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette light = QApplication::style()->standardPalette();
    QApplication::setPalette(light);
    SettingsWindowFixture f;
    f.controller->show();
    QLabel *hint = nullptr;
    for (QLabel *label : f.controller->window().findChildren<QLabel *>()) {
        if (label->text() == f.controller->localization().strings().autoPasteHint)
            hint = label;
    }
    ASSERT_TRUE(hint);
    EXPECT_LT(hint->palette().color(QPalette::WindowText).lightness(), 128);
    // The symbol's ink: the colour of its most opaque pixel.
    auto ink = [&f] {
        const QImage image = f.controller->window().tabs()->tabIcon(0).pixmap(QSize(16, 16), 1.0).toImage();
        QColor strongest(Qt::transparent);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > strongest.alpha())
                    strongest = image.pixelColor(x, y);
        return strongest;
    };
    ASSERT_GT(ink().alpha(), 200);
    EXPECT_LT(ink().lightness(), 128);

    QApplication::setPalette(darkPalette());
    QApplication::processEvents();
    EXPECT_GT(hint->palette().color(QPalette::WindowText).lightness(), 128);
    EXPECT_GT(ink().lightness(), 128);
    QApplication::setPalette(light);
}

} // namespace

namespace {

// Tab walks each tab as it reads: top to bottom, and left to right within a row.
TEST(SettingsLookKeyboard, TabGoesDownEachTabAsItReads)
{
    SettingsWindowFixture f;
    fill(f);
    f.controller->providers().setDraft(Provider::openrouter, QStringLiteral("sk-or")); // Revert and Save take focus
    SettingsWindow &window = f.controller->window();
    for (int i = 0; i < window.tabs()->count(); ++i) {
        SCOPED_TRACE(kTabNames[i]);
        window.tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        QWidget *tab = window.tabs()->widget(i);
        std::vector<QWidget *> chain;
        for (QWidget *w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
            if (tab->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
                && !qobject_cast<QScrollArea *>(w) && !qobject_cast<QScrollBar *>(w))
                chain.push_back(w);
        }
        ASSERT_FALSE(chain.empty());
        for (std::size_t k = 1; k < chain.size(); ++k) {
            const QRect before(chain[k - 1]->mapTo(tab, QPoint()), chain[k - 1]->size());
            const QRect after(chain[k]->mapTo(tab, QPoint()), chain[k]->size());
            const bool sameRow = after.top() < before.bottom() && before.top() < after.bottom();
            EXPECT_TRUE(sameRow ? after.left() >= before.right() : after.top() >= before.bottom())
                << chain[k - 1]->metaObject()->className() << " '" << (chain[k - 1]->accessibleName() + chain[k - 1]->property("text").toString()).toStdString()
                << "' then " << chain[k]->metaObject()->className() << " '" << chain[k]->accessibleName().toStdString() << "'";
        }
    }
}

} // namespace

namespace {

// Pressed from the keyboard, every stop of every tab shows the user where the focus is: no scroll
// area or bare container takes a turn unseen.
TEST(SettingsLookKeyboard, EveryTabStopShowsItsFocus)
{
    SettingsWindowFixture f;
    fill(f);
    f.controller->show();
    SettingsWindow &window = f.controller->window();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (int i = 0; i < window.tabs()->count(); ++i) {
        SCOPED_TRACE(kTabNames[i]);
        window.tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        const std::vector<QWidget *> stops = tabStops(&window);
        EXPECT_GT(stops.size(), 1u);
        for (QWidget *stop : stops)
            EXPECT_FALSE(showsNoFocus(stop)) << stop->metaObject()->className() << " " << spokenName(stop).toStdString();
    }
}

// The fill of a button as drawn, inside its border and before its text: a style may draw it as a gradient,
// so the mean of a band at its left end across its middle rows.
QColor fillOf(QWidget *window, const QWidget *button)
{
    const QImage drawn = renderedPart(window, button);
    const int inset = int(4 * drawn.devicePixelRatio());
    double r = 0, g = 0, b = 0;
    int pixels = 0;
    for (int y = drawn.height() / 4; y < drawn.height() * 3 / 4; ++y)
        for (int x = inset; x < 2 * inset; ++x, ++pixels) {
            const QColor c = drawn.pixelColor(x, y);
            r += c.red(), g += c.green(), b += c.blue();
        }
    return pixels ? QColor(int(r / pixels), int(g / pixels), int(b / pixels)) : QColor();
}

// The chosen Usage period is told apart from the others at a glance (3:1 between their fills), and its
// name is readable on it (4.5:1), under Fusion and Adwaita, light and dark, measured on the rendered pixels.
TEST(SettingsLookPalette, TheChosenUsagePeriodStandsOut)
{
    for (const ContrastLook &look : everyLook()) {
        SCOPED_TRACE(look.name);
        if (!applyLook(look, darkPalette))
            GTEST_SKIP() << look.style << " is not installed";
        SettingsWindowFixture f;
        fill(f);
        f.controller->show();
        QWidget *usage = f.controller->window().tabs()->widget(4);
        f.controller->window().tabs()->setCurrentIndex(4);
        QApplication::processEvents();
        std::vector<QToolButton *> segments;
        for (QToolButton *button : usage->findChildren<QToolButton *>()) {
            if (button->isCheckable())
                segments.push_back(button);
        }
        ASSERT_EQ(segments.size(), 3u);
        const auto chosen = std::find_if(segments.begin(), segments.end(), [](QToolButton *s) { return s->isChecked(); });
        ASSERT_NE(chosen, segments.end());
        QWidget *window = &f.controller->window();
        const QColor chosenFill = fillOf(window, *chosen);
        for (QToolButton *segment : segments) {
            if (segment != *chosen) {
                EXPECT_GE(contrast::ratio(fillOf(window, segment), chosenFill), contrast::forControls)
                    << segment->text().toStdString();
            }
        }
        EXPECT_GE(renderedContrast(window, *chosen), contrast::forText) << "the chosen period's name";
        saveScreenshot(usage, QStringLiteral("usage-periods-%1").arg(QString::fromLatin1(look.name).toLower().replace(' ', '-')));
    }
    restoreFusion();
}

// Every text of every tab, and of the question about unsaved keys, is readable on its own background
// and every control's glyph and indicator stands out (WCAG AA, measured on the rendered pixels), the
// tab titles included, under Fusion and Adwaita, light and dark.
TEST(SettingsLookPalette, EveryTextAndControlReachesAAOnEveryTab)
{
    for (const ContrastLook &look : everyLook()) {
        if (!applyLook(look, darkPalette))
            GTEST_SKIP() << look.style << " is not installed";
        SettingsWindowFixture f;
        fill(f);
        SettingsWindow &window = f.controller->window();
        for (int i = 0; i < window.tabs()->count(); ++i) {
            window.tabs()->setCurrentIndex(i);
            QApplication::processEvents();
            auto *scroll = window.tabs()->widget(i)->findChild<QScrollArea *>();
            // The tab from its top to its end, for the parts below the fold.
            for (const bool end : {false, true}) {
                if (end) {
                    if (!scroll || scroll->verticalScrollBar()->maximum() == 0)
                        break;
                    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                }
                EXPECT_THAT(unreadableParts(&window, std::string("settings ") + kTabNames[i] + (end ? " end" : ""), look.name),
                            ::testing::IsEmpty());
                saveScreenshot(&window, QStringLiteral("contrast-settings-%1%2-%3")
                                            .arg(QString::fromLatin1(kTabNames[i]), end ? QStringLiteral("-end") : QString(),
                                                 QString::fromLatin1(look.name).toLower().replace(' ', '-')));
            }
            if (scroll)
                scroll->verticalScrollBar()->setValue(0);
        }
        const std::unique_ptr<QMessageBox> question = unsavedKeysQuestion(stringsIn(QStringLiteral("en")), UnsavedDrafts::keys, false, &window);
        question->show();
        EXPECT_THAT(unreadableParts(question.get(), "unsaved keys question", look.name), ::testing::IsEmpty());
        const std::unique_ptr<QMessageBox> rejected = rejectedKeyQuestion(stringsIn(QStringLiteral("en")), &window);
        rejected->show();
        EXPECT_THAT(unreadableParts(rejected.get(), "rejected key question", look.name), ::testing::IsEmpty());
    }
    restoreFusion();
}

} // namespace

namespace {

// A screen reader names each picker by its label and reads its choice as the value, in every language.
TEST(SettingsLookAccessibility, PickersAreNamedByTheirLabels)
{
    for (const QString &language : Localizer::supportedLanguages()) {
        SCOPED_TRACE(language.toStdString());
        SettingsWindowFixture f(language);
        fill(f);
        f.controller->show();
        const SettingsStrings &strings = f.controller->localization().strings();
        int pickers = 0;
        for (QComboBox *picker : f.controller->window().findChildren<QComboBox *>()) {
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(picker);
            ASSERT_TRUE(reader);
            EXPECT_EQ(reader->text(QAccessible::Value), picker->currentText());
            EXPECT_NE(reader->text(QAccessible::Name), picker->currentText()) << "named by its choice";
            EXPECT_FALSE(reader->text(QAccessible::Name).isEmpty());
            ++pickers;
        }
        EXPECT_GE(pickers, 4);
        bool languageNamed = false;
        for (QComboBox *picker : f.controller->window().findChildren<QComboBox *>())
            languageNamed = languageNamed || QAccessible::queryAccessibleInterface(picker)->text(QAccessible::Name) == strings.appLanguage;
        EXPECT_TRUE(languageNamed);
    }
}

} // namespace
