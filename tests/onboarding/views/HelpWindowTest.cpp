// The help window: its page, Return and closing, the shortcut read again on activation, fitting texts.
#include "app/onboarding/views/HelpWindowController.h"
#include "app/onboarding/views/PlatformKeys.h"
#include "app/widgets/AccessibleInterfaces.h"
#include "app/widgets/LinkLabel.h"
#include "tests/support/fixtures/RenderedContrast.h"
#include "tests/support/fixtures/WidgetChecks.h"

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

struct OpenHelp {
    std::optional<QString> stored = QStringLiteral("Ctrl+Shift+]");
    std::optional<QString> undoKey = QStringLiteral("Ctrl+Shift+Z");
    std::unique_ptr<HelpModel> model;
    std::unique_ptr<HelpWindowController> controller;

    explicit OpenHelp(const QString &language = QStringLiteral("en"), DesktopSession session = {})
        : model(std::make_unique<HelpModel>(HelpStrings(Localizer(language, {})), [this] { return stored; }, session,
                                            [this] { return undoKey; })),
          controller(std::make_unique<HelpWindowController>(model.get()))
    {
        window()->show();
        window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window()));
    }

    HelpView *window() const { return controller->window(); }

    QStringList texts() const
    {
        QStringList texts;
        for (const QLabel *label : window()->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }
};

TEST(HelpWindow, PageShowsTheShortcutAndThisDesktopsKeys)
{
    OpenHelp h;
    EXPECT_EQ(h.window()->size(), QSize(560, 640));
    EXPECT_EQ(h.window()->windowTitle(), QStringLiteral("Wordwarden Help"));
    const QStringList texts = h.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Press Ctrl+Shift+].")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Ctrl+Shift+]"))); // the key chip
    EXPECT_TRUE(texts.contains(QStringLiteral("Ctrl+Enter")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Ctrl+,")));
    EXPECT_TRUE(texts.join('\n').contains(QStringLiteral("Ctrl+V")));
    EXPECT_FALSE(texts.join('\n').contains(QChar(0x2318))); // no Command sign anywhere
    EXPECT_EQ(texts.count(QStringLiteral("5.")), 1);        // in-app steps 1 to 5
    EXPECT_EQ(texts.count(QStringLiteral("4.")), 2);        // global steps, and the in-app ones
    EXPECT_EQ(texts.filter(QStringLiteral("openrouter.ai/keys")).size(), 1);
    EXPECT_TRUE(texts.filter(QStringLiteral("openrouter.ai/keys")).first().contains(h.model->strings().getFreeKey));
    EXPECT_TRUE(texts.contains(QStringLiteral("Ministral 3B, Ministral 8B, Mistral Small 4")));
}

// The card's Undo by keyboard is told in the tip and listed with the shortcuts; where no key undoes
// (the user gave the correction's shortcut its keys) the help says nothing of one.
TEST(HelpWindow, TellsTheKeyThatUndoesWhileTheCardShows)
{
    OpenHelp h;
    const HelpStrings &s = h.model->strings();
    EXPECT_TRUE(h.texts().contains(s.tipTextWithKey(QStringLiteral("Ctrl+Shift+Z"))));
    EXPECT_TRUE(h.texts().contains(s.shortcutUndo));
    EXPECT_TRUE(h.texts().contains(QStringLiteral("Ctrl+Shift+Z"))); // its key chip

    h.undoKey.reset();
    h.model->refreshShortcut();
    h.model->setStrings(HelpStrings(Localizer(QStringLiteral("en"), {})));
    EXPECT_TRUE(h.texts().contains(s.tipText));
    EXPECT_FALSE(h.texts().contains(s.shortcutUndo));
    EXPECT_FALSE(h.texts().join('\n').contains(QStringLiteral("Ctrl+Shift+Z")));
}

TEST(HelpWindow, ActivationReadsTheShortcutAgain)
{
    OpenHelp h;
    h.stored.reset();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    h.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.window()));
    EXPECT_EQ(h.model->shortcut(), QStringLiteral("not set"));
    EXPECT_TRUE(h.texts().contains(QStringLiteral("Press not set.")));
}

// The help tells what holds where it runs: with a tray menu or without one, the program's own
// shortcut or the desktop's in a Wayland session.
TEST(HelpWindow, SaysWhatHoldsInTheSessionItRunsIn)
{
    const HelpStrings s{Localizer(QStringLiteral("en"), {})};
    const QString shortcut = QStringLiteral("Ctrl+Shift+]");
    const QString quit = platformKeys::quit();
    struct Case {
        DesktopSession session;
        QStringList shown;
        QStringList notShown;
    };
    const Case cases[] = {
        {{.tray = true, .wayland = false},
         {s.inAppStep1, s.globalStep2(shortcut), s.settingsIntro(platformKeys::settings()), s.troubleOtherCopyText},
         {s.inAppStep1NoTray, s.waylandText, s.globalStep2Wayland(shortcut)}},
        {{.tray = false, .wayland = true},
         {s.inAppStep1NoTray, s.globalStep2Wayland(shortcut), s.waylandText, s.settingsIntroNoTray(platformKeys::settings()),
          s.troubleOtherCopyTextNoTray(quit)},
         {s.inAppStep1, s.troubleOtherCopyText, s.settingsIntro(platformKeys::settings())}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.session.tray ? "tray" : "no tray");
        OpenHelp h(QStringLiteral("en"), c.session);
        const QStringList texts = h.texts();
        for (const QString &text : c.shown)
            EXPECT_TRUE(texts.contains(text)) << text.toStdString();
        for (const QString &text : c.notShown)
            EXPECT_FALSE(texts.contains(text)) << text.toStdString();
    }
    EXPECT_FALSE(s.inAppStep1NoTray.contains(QStringLiteral("panel")));
}

TEST(HelpWindow, FocusStaysWhenTheShortcutIsUnchanged)
{
    OpenHelp h;
    QWidget *link = tabChain(h.window()).at(1);
    link->setFocus();
    h.model->refreshShortcut();
    EXPECT_EQ(h.window()->focusWidget(), link);
}

TEST(HelpWindow, ReturnAndClosingOnlyHide)
{
    OpenHelp h;
    h.window()->move(40, 50);
    QTest::keyClick(h.window(), Qt::Key_Return);
    EXPECT_FALSE(h.window()->isVisible());
    h.window()->show();
    EXPECT_FALSE(h.window()->close());
    EXPECT_FALSE(h.window()->isVisible());
    h.window()->show();
    EXPECT_EQ(h.window()->pos(), QPoint(40, 50));
}

TEST(HelpWindow, LanguageChangeRetitlesAndKeepsTheScrollPosition)
{
    OpenHelp h;
    QScrollBar *bar = h.window()->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int position = bar->value();
    h.model->setStrings(HelpStrings(Localizer(QStringLiteral("de"), {})));
    EXPECT_EQ(h.window()->windowTitle(), QStringLiteral("Wordwarden-Hilfe"));
    EXPECT_TRUE(h.texts().contains(QStringLiteral("Drücke Ctrl+Shift+].")));
    EXPECT_EQ(bar->value(), position);
}

// Tab goes through the key links to the button, also after the page was rebuilt, with no unseen
// stop on the page itself; the keys that scroll work from any stop.
TEST(HelpWindow, TabReadsDownThePageAndEveryControlHasAName)
{
    OpenHelp h;
    h.model->refreshShortcut();
    h.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.window()));
    QStringList names;
    for (const QWidget *control : tabStops(h.window()))
        names << spokenName(control);
    names.move(names.indexOf(QStringLiteral("Got It")), names.size() - 1); // where the round starts is the window's
    EXPECT_EQ(names, (QStringList{QStringLiteral("OpenAI: Get a key"), QStringLiteral("Anthropic: Get a key"),
                                  QStringLiteral("Mistral: Get a key"), QStringLiteral("OpenRouter: Get a free key"),
                                  QStringLiteral("Got It")}));

    QScrollBar *bar = h.window()->scrollArea()->verticalScrollBar();
    bar->setValue(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
}

// Down and Up move the focus text by text through the whole page, as a screen reader reads it, each
// text scrolled into view and shown selected; Tab still goes from where the reading is to the next link, and
// Return on a text is the button's.
TEST(HelpWindow, DownAndUpReadThePageTextByText)
{
    installAccessibleInterfaces();
    OpenHelp h;
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.window()));
    QScrollArea *scroll = h.window()->scrollArea();
    // An index a screen reader counted before a scroll bar went finds no child, not a stray pointer.
    QAccessibleInterface *area = QAccessible::queryAccessibleInterface(scroll);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->child(area->childCount() + 100000), nullptr);
    const auto inView = [scroll](const QWidget *widget) {
        return QRect(widget->mapTo(scroll->viewport(), QPoint()), widget->size()).intersects(scroll->viewport()->rect());
    };
    const auto focused = [] { return QApplication::focusWidget(); };
    const auto spoken = [](QWidget *widget) {
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(widget);
        return element && element->state().focused ? element->text(QAccessible::Name) : QString();
    };

    QStringList read;
    focused()->clearFocus(); // from the window itself, the reading starts at the top
    for (int i = 0; i < 400; ++i) {
        QWidget *before = focused();
        QTest::keyClick(before ? before : h.window(), Qt::Key_Down);
        if (focused() == before)
            break;
        ASSERT_TRUE(inView(focused())) << spoken(focused()).toStdString();
        read << spoken(focused());
        if (read.size() == 3)
            saveScreenshot(h.window(), QStringLiteral("help-reading"));
        const auto *label = qobject_cast<QLabel *>(focused());
        if (label->textInteractionFlags() & Qt::TextSelectableByKeyboard) {
            ASSERT_EQ(label->selectedText(), label->text()) << "shown as the one read";
        }
    }
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read.first(), QStringLiteral("Get an API key"));
    EXPECT_EQ(read.indexOf(QStringLiteral("OpenAI: Get a key")), read.indexOf(QStringLiteral("OpenAI")) + 2)
        << "the link after its provider and the provider's models";
    const QRegularExpression listMark(QStringLiteral("^(\\d+\\.|\u2022)$"));
    for (const QLabel *label : scroll->widget()->findChildren<QLabel *>()) {
        if (!label->text().isEmpty() && !listMark.match(label->text()).hasMatch() && !qobject_cast<const LinkLabel *>(label)) {
            EXPECT_TRUE(read.contains(label->text())) << label->text().toStdString();
        }
    }
    EXPECT_LT(read.indexOf(QStringLiteral("Correct text")), read.indexOf(QStringLiteral("Troubleshooting")));
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scroll->verticalScrollBar()->maximum());

    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(spoken(focused()), read.at(read.size() - 2));

    QTest::keyClick(focused(), Qt::Key_Home);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    QTest::keyClick(focused(), Qt::Key_Down); // the reading starts again where the page shows
    EXPECT_EQ(spoken(focused()), read.first());
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(spokenName(focused()), QStringLiteral("OpenAI: Get a key"));
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_FALSE(h.window()->isVisible());
}

// At its narrowest and at its first size, in each language, light and dark, every text fits.
TEST(HelpWindow, TextsFitInEveryLanguage)
{
    const QPalette light = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? darkPalette() : light);
        for (const QString &language : Localizer::supportedLanguages()) {
            SCOPED_TRACE(language.toStdString());
            OpenHelp h(language);
            for (const QSize size : {QSize(560, 640), QSize(460, 420)}) {
                h.window()->resize(size);
                QTest::qWait(0);
                EXPECT_EQ(h.window()->size(), size);
                EXPECT_THAT(cutTexts(h.window()), ::testing::IsEmpty());
                EXPECT_THAT(textsCutAtTheTop(h.window()), ::testing::IsEmpty());
            }
            h.window()->resize(560, 640);
            QTest::qWait(0);
            // The page as the user scrolls through it.
            QScrollBar *bar = h.window()->scrollArea()->verticalScrollBar();
            for (int part = 0; part * 500 <= bar->maximum() + 499; ++part) {
                bar->setValue(part * 500);
                saveScreenshot(h.window(), QStringLiteral("help-%1%2-%3").arg(language, dark ? QStringLiteral("-dark") : QString()).arg(part));
            }
        }
    }
    QApplication::setPalette(light);
}

// Every text of the page, as the user scrolls through it, is readable on its own background and every
// control stands out (WCAG AA, measured on the rendered pixels), under Fusion and Adwaita, light and dark.
TEST(HelpWindow, EveryTextAndControlReachesAAInEveryLook)
{
    for (const ContrastLook &look : everyLook()) {
        if (!applyLook(look, darkPalette))
            GTEST_SKIP() << look.style << " is not installed";
        OpenHelp h;
        h.window()->resize(560, 640);
        QTest::qWait(0);
        QScrollBar *bar = h.window()->scrollArea()->verticalScrollBar();
        for (int part = 0; part * 500 <= bar->maximum() + 499; ++part) {
            bar->setValue(part * 500);
            EXPECT_THAT(unreadableParts(h.window(), "help at " + std::to_string(bar->value()), look.name), ::testing::IsEmpty());
            saveScreenshot(h.window(), QStringLiteral("contrast-help-%1-%2").arg(QString::fromLatin1(look.name).toLower().replace(' ', '-')).arg(part));
        }
    }
    restoreFusion();
}

// The key links are set small: in every look each is coloured as a link that was small before its
// link was given, with the room thin strokes need, whichever the page set first.
TEST(HelpWindow, SmallLinksTakeTheColourOfTheirSize)
{
    for (const ContrastLook &look : everyLook()) {
        if (!applyLook(look, darkPalette))
            GTEST_SKIP() << look.style << " is not installed";
        OpenHelp h;
        const QList<LinkLabel *> links = h.window()->findChildren<LinkLabel *>();
        ASSERT_FALSE(links.isEmpty());
        for (const LinkLabel *link : links) {
            LinkLabel smallFirst;
            smallFirst.setPalette(link->palette());
            smallFirst.setFont(link->font());
            smallFirst.setLink(link->title(), link->url());
            EXPECT_EQ(link->text().toStdString(), smallFirst.text().toStdString()) << look.name << ": " << link->title().toStdString();
        }
    }
    restoreFusion();
}

// The language changed while the window is open: the page fits its new texts as after a restart.
TEST(HelpWindow, TextsFitAfterALiveLanguageChange)
{
    forEachLanguageChange([](const QString &before, const QString &language, bool dark) {
        SCOPED_TRACE((before + " to " + language).toStdString());
        OpenHelp h(before);
        h.model->setStrings(HelpStrings(Localizer(language, {})));
        for (const QSize size : {QSize(560, 640), QSize(460, 420)}) {
            h.window()->resize(size);
            QTest::qWait(0);
            EXPECT_THAT(cutTexts(h.window()), ::testing::IsEmpty());
        }
        h.window()->resize(560, 640);
        QTest::qWait(0);
        saveScreenshot(h.window(), QStringLiteral("help-%1-to-%2%3").arg(before, language, dark ? QStringLiteral("-dark") : QString()));
    });
}

} // namespace
// A screen reader reads the page by its tree: the titles are headings it moves between, and every text
// of the page is there by its words, not only the links and the button that take the focus.
TEST(HelpWindow, TitlesAreHeadingsAndEveryTextIsOnTheAccessibilityTree)
{
    installAccessibleInterfaces();
    OpenHelp h;
    QStringList headings;
    QStringList read;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *element) {
        if (!element || element->state().invisible)
            return;
        if (element->role() == QAccessible::Heading)
            headings << element->text(QAccessible::Name);
        else if (element->role() == QAccessible::StaticText)
            read << element->text(QAccessible::Name);
        for (int i = 0; i < element->childCount(); ++i)
            walk(element->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(h.window()));

    EXPECT_THAT(headings, testing::IsSupersetOf({QStringLiteral("Get an API key"), QStringLiteral("Providers"),
                                                 QStringLiteral("Correct text"), QStringLiteral("In any other app"),
                                                 QStringLiteral("Keyboard shortcuts"), QStringLiteral("Troubleshooting")}));
    for (QLabel *label : h.window()->findChildren<QLabel *>()) {
        const bool link = QAccessible::queryAccessibleInterface(label)->role() == QAccessible::Link; // named by the walk above
        if (!link && !label->text().isEmpty() && label->isVisibleTo(h.window())) {
            EXPECT_TRUE(headings.contains(label->text()) || read.contains(label->text())) << label->text().toStdString();
        }
    }
}
