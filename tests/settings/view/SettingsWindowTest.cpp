// The window and its owner: resizable down to its size, hidden rather than closed, fresh data on each show, and a
// language change reaching every tab at once.
#include "app/settings/view/ProvidersTab.h"
#include "app/settings/view/SettingsWindow.h"
#include "tests/settings/view/SettingsWindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

TEST(SettingsWindow, ResizableNeverBelowItsSizeAndClosingOnlyHides)
{
    SettingsWindowFixture f;
    SettingsWindow &window = f.controller->window();
    EXPECT_FALSE(window.isVisible()); // built, not shown
    f.controller->show();
    EXPECT_EQ(window.minimumSize(), SettingsWindow::contentSize);
    EXPECT_GE(window.height(), SettingsWindow::contentSize.height());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    window.resize(300, 200);
    EXPECT_EQ(window.size(), SettingsWindow::contentSize) << "never smaller";
    window.resize(900, 800);
    EXPECT_EQ(window.size(), QSize(900, 800));
    window.tabs()->setCurrentIndex(3);
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.isVisible());
    f.controller->show();
    EXPECT_EQ(window.tabs()->currentIndex(), 3);
}

TEST(SettingsWindow, DraftsSurviveAShowWhileVisibleButNotAfterClosing)
{
    SettingsWindowFixture f;
    f.keys->saveKeys({{Provider::openai, QStringLiteral("sk-stored")}});
    f.controller->show();
    ProvidersTab &tab = f.controller->providersTab();
    EXPECT_EQ(tab.keyField(Provider::openai)->text(), QStringLiteral("sk-stored"));
    tab.keyField(Provider::openai)->clear();
    QTest::keyClicks(tab.keyField(Provider::openai), QStringLiteral("sk-typed"));

    f.controller->show();
    EXPECT_EQ(tab.keyField(Provider::openai)->text(), QStringLiteral("sk-typed"));
    f.controller->window().close();
    f.controller->show();
    EXPECT_EQ(tab.keyField(Provider::openai)->text(), QStringLiteral("sk-stored"));
}

TEST(SettingsWindow, EveryShowReReadsHistoryAndLoginState)
{
    SettingsWindowFixture f;
    f.controller->show();
    const int loads = f.history->loads;
    f.launch->enabled = true;
    f.controller->general().setLaunchError(QStringLiteral("old"));
    f.controller->show();
    EXPECT_GT(f.history->loads, loads);
    EXPECT_TRUE(f.controller->general().launchAtLogin());
    EXPECT_TRUE(f.settings.store->launchAtLogin());
    EXPECT_FALSE(f.controller->general().launchError());
}

TEST(SettingsWindow, LanguageChangeReachesTitleTabsAndModels)
{
    SettingsWindowFixture f;
    f.controller->show();
    const SettingsStrings german = stringsIn(QStringLiteral("de"));
    f.controller->apply(german);
    SettingsWindow &window = f.controller->window();
    EXPECT_EQ(window.windowTitle(), german.windowTitle);
    const QString labels[] = {german.tabGeneral, german.tabProviders, german.tabCorrection, german.tabSound, german.tabUsage};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(window.tabs()->tabText(i), labels[i]);
    EXPECT_EQ(f.controller->providersTab().saveButton()->text(), german.saveKeys);
    EXPECT_EQ(f.controller->usage().strings().exportCSV, german.exportCSV);
    EXPECT_EQ(f.controller->general().strings().launchAtLoginFailed, german.launchAtLoginFailed);
}

} // namespace
