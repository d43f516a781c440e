// What every desktop test relies on: its own X server with a window manager that activates windows,
// synthetic input reaching the focused widget, a private session bus, accessibility switched on and
// an unlocked keyring.
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Uses EXPECT, so a time-out or a non-zero exit fails the calling test but still returns the
// output read so far; standard error only goes into the failure message.
QString run(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Ends the program's standard input once the data is written; one that reads to the end, as
    // secret-tool store does, would otherwise wait for more.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(10'000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(TestDesktop, ActivatesWindowsAndDeliversSyntheticKeys)
{
    ASSERT_EQ(qgetenv("QT_QPA_PLATFORM"), "xcb");
    QLineEdit field;
    field.setWindowTitle("desktop probe");
    field.show();
    field.activateWindow();
    // xdotool types into whichever window has the focus, so no key may be sent before this one is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field, 5000));

    run("xdotool", {"type", "--delay", "1", "probe"});
    // run blocks without handling this program's events, so the keys reach the field only while
    // qWaitFor runs the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return field.text() == "probe"; }, 5000)) << field.text().toStdString();
}

TEST(TestDesktop, HasPrivateBusesWithAccessibilityOn)
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_TRUE(address.startsWith("unix:path=" + qgetenv("XDG_RUNTIME_DIR"))) << address.toStdString();
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());

    QDBusInterface properties("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties");
    // Properties.Get wraps its value in a D-Bus variant, so the bool is unwrapped twice below:
    // from the reply, then from the QDBusVariant.
    const QDBusReply<QDBusVariant> enabled = properties.call("Get", "org.a11y.Status", "IsEnabled");
    ASSERT_TRUE(enabled.isValid()) << enabled.error().message().toStdString();
    EXPECT_TRUE(enabled.value().variant().toBool());

    const QDBusReply<QString> a11yAddress = QDBusInterface("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus").call("GetAddress");
    EXPECT_TRUE(a11yAddress.isValid() && !a11yAddress.value().isEmpty());
}

TEST(TestDesktop, KeyringStoresAndReadsASecret)
{
    run("secret-tool", {"store", "--label=probe", "service", "org.wordwarden.DesktopProbe"}, "s3cret");
    // The secret went in without a line feed and must come back exactly so.
    EXPECT_EQ(run("secret-tool", {"lookup", "service", "org.wordwarden.DesktopProbe"}), "s3cret");
}

} // namespace
