// Texts from outside the program in the settings window: a server's error and model names, the
// server's address, the history's models, shown as they are and never wider than the screen.
#include "app/settings/view/ProvidersTab.h"
#include "app/settings/view/SettingsWindow.h"
#include "app/settings/view/UsageTab.h"
#include "core/correction/Correction.h"
#include "tests/settings/view/SettingsWindowFixture.h"
#include "tests/support/fixtures/MarkupText.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ww;
using namespace ww::test;

namespace {

// The width the window takes or asks for, whichever is more.
int widthOf(const QWidget &window)
{
    return std::max({window.width(), window.sizeHint().width(), window.minimumSizeHint().width()});
}

void showTab(SettingsWindowFixture &f, QWidget &tab)
{
    f.controller->show();
    f.controller->window().tabs()->setCurrentWidget(&tab);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
}

// Markup in each outside text the window shows: a key test's error from the provider, the server's
// address and model names, the models and failures of the history. Each reaches its label, and
// none is drawn as markup or draws the picture.
TEST(SettingsOutsideText, MarkupIsShownAsItIsOnEveryTab)
{
    const MarkupText markup;
    SettingsWindowFixture f;
    // Short enough to be named whole.
    f.settings.store->setLocalModelAddress(QStringLiteral("http://192.168.1.50/") + MarkupText::start);
    f.onDevice->current = OnDeviceStatus::available();
    f.onDevice->listed = {markup.text(), QStringLiteral("gemma3:4b")};
    UsageEntry entry;
    entry.timestamp = kUsageNow - 3600'000;
    entry.provider = Provider::apple;
    entry.model = markup.text();
    entry.error = markup.text();
    f.history->entries = {entry};

    ProvidersTab &providers = f.controller->providersTab();
    showTab(f, providers);
    QTest::keyClicks(providers.keyField(Provider::mistral), QStringLiteral("sk-m"));
    providers.testButton(Provider::mistral)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.made.empty(); }));
    ASSERT_TRUE(f.made[0]->fail(std::make_exception_ptr(CorrectionError(markup.text(), RetryKind::invalidRequest))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return providers.statusShown(Provider::mistral); }));
    EXPECT_TRUE(providers.statusLine(Provider::mistral)->text().startsWith(MarkupText::start));
    EXPECT_EQ(providers.localModelPicker()->itemText(0), markup.text());
    EXPECT_TRUE(drawnAsMarkup(&providers).isEmpty()) << drawnAsMarkup(&providers).join(u'\n').toStdString();

    f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
    f.controller->show(); // asked again: the reason names the address
    ASSERT_TRUE(providers.onDeviceReason()->isVisible());
    EXPECT_TRUE(providers.onDeviceReason()->text().contains(MarkupText::start));
    EXPECT_TRUE(drawnAsMarkup(&providers).isEmpty()) << drawnAsMarkup(&providers).join(u'\n').toStdString();

    UsageTab &usage = f.controller->usageTab();
    showTab(f, usage);
    EXPECT_TRUE(showsMarkupText(&usage));
    EXPECT_TRUE(drawnAsMarkup(&usage).isEmpty()) << drawnAsMarkup(&usage).join(u'\n').toStdString();
    EXPECT_TRUE(fitsTheScreen(&f.controller->window()));
}

// A long address in the settings file, a long model name from its server or the history: each is
// named cut in its middle, and the window stays as wide as it was.
TEST(SettingsOutsideText, LongOutsideTextsLeaveTheWindowItsSize)
{
    SettingsWindowFixture plain;
    showTab(plain, plain.controller->providersTab());
    const int width = widthOf(plain.controller->window());

    UsageEntry entry;
    entry.timestamp = kUsageNow - 3600'000;
    entry.provider = Provider::apple;
    entry.model = QString(1000, u'm');
    entry.success = true;
    plain.history->entries = {entry};
    showTab(plain, plain.controller->usageTab());
    EXPECT_LE(widthOf(plain.controller->window()), width) << "the history's model";
    // A key test's error of one word of thousands of characters, as a server may answer.
    ProvidersTab &providers = plain.controller->providersTab();
    showTab(plain, providers);
    QTest::keyClicks(providers.keyField(Provider::mistral), QStringLiteral("sk-m"));
    providers.testButton(Provider::mistral)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plain.made.empty(); }));
    ASSERT_TRUE(plain.made.back()->fail(std::make_exception_ptr(CorrectionError(QString(5000, u'e'), RetryKind::invalidRequest))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return providers.statusShown(Provider::mistral); }));
    EXPECT_LE(widthOf(plain.controller->window()), width) << "a key test's error";
    const QLabel *status = providers.statusLine(Provider::mistral);
    for (const QString &word : status->text().split(u' '))
        EXPECT_LE(status->fontMetrics().horizontalAdvance(word), status->width()) << "a word the line cannot break is cut off";

    for (const QLabel *label : plain.controller->usageTab().findChildren<QLabel *>()) {
        if (label->isVisible() && label->text().contains(QStringLiteral("mmm")))
            EXPECT_LE(label->width(), plain.controller->usageTab().width()) << "the model pushes its row's status out of sight";
    }

    for (const bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "a server answers" : "no server answers");
        SettingsWindowFixture f;
        const QString address = QStringLiteral("http://192.168.1.50:11434/") + QString(1000, u'a') + QStringLiteral("/v1");
        f.settings.store->setLocalModelAddress(address);
        f.onDevice->current = answers ? OnDeviceStatus::available() : OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
        f.onDevice->listed = {QString(1 << 16, u'm')};
        ProvidersTab &tab = f.controller->providersTab();
        showTab(f, tab);
        EXPECT_LE(widthOf(f.controller->window()), width);
        EXPECT_TRUE(fitsTheScreen(&f.controller->window()));
        if (!answers) {
            const QString reason = tab.onDeviceReason()->text();
            EXPECT_LT(reason.size(), 400);
            EXPECT_TRUE(reason.contains(QStringLiteral("http://192.168.1.50"))) << reason.toStdString();
            EXPECT_TRUE(reason.contains(QStringLiteral("a/v1"))) << "cut in its middle: both ends stay";
        }
    }
}

} // namespace
