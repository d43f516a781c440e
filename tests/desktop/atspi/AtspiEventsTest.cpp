// Which accessibility events reach this process: only those it listens for. Every other event on the
// bus would leave an object behind in libatspi for its source, for every widget any application
// (this one too) ever shows, and the program's memory would grow with each correction.
#include "platform/linux/atspi/AtspiSession.h"
#include "platform/linux/atspi/FocusTracker.h"

#include <QString>
#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atspi/atspi.h>

namespace {

// The match rules the bus holds for this process's accessibility connection.
QStringList matchRulesOfThisProcess()
{
    DBusConnection *bus = atspi_get_a11y_bus();
    const char *self = dbus_bus_get_unique_name(bus);
    DBusMessage *call = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                     "org.freedesktop.DBus.Debug.Stats", "GetAllMatchRules");
    DBusError error;
    dbus_error_init(&error);
    DBusMessage *reply = dbus_connection_send_with_reply_and_block(bus, call, 5000, &error);
    dbus_message_unref(call);
    QStringList rules;
    if (!reply) {
        ADD_FAILURE() << "the bus gave no match rules: " << error.message;
        dbus_error_free(&error);
        return rules;
    }
    // a{sas}: connection → its rules
    DBusMessageIter top, entries;
    dbus_message_iter_init(reply, &top);
    dbus_message_iter_recurse(&top, &entries);
    for (; dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&entries)) {
        DBusMessageIter entry, list;
        dbus_message_iter_recurse(&entries, &entry);
        const char *name = nullptr;
        dbus_message_iter_get_basic(&entry, &name);
        if (qstrcmp(name, self) != 0)
            continue;
        dbus_message_iter_next(&entry);
        dbus_message_iter_recurse(&entry, &list);
        for (; dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRING; dbus_message_iter_next(&list)) {
            const char *rule = nullptr;
            dbus_message_iter_get_basic(&list, &rule);
            rules << QString::fromUtf8(rule);
        }
    }
    dbus_message_unref(reply);
    return rules;
}

} // namespace

TEST(AccessibilityEvents, OnlyTheFocusChangesTheProgramListensForReachIt)
{
    ASSERT_TRUE(ww::ensureAccessibilitySession());
    ww::FocusTracker tracker;

    const QStringList rules = matchRulesOfThisProcess();
    QStringList objectEvents = rules.filter(QStringLiteral("org.a11y.atspi.Event.Object"));
    ASSERT_FALSE(objectEvents.isEmpty()) << rules.join(QLatin1Char('\n')).toStdString();
    for (const QString &rule : objectEvents) {
        SCOPED_TRACE(rule.toStdString());
        EXPECT_TRUE(rule.contains(QStringLiteral("member='StateChanged'")));
        EXPECT_TRUE(rule.contains(QStringLiteral("arg0='focused'")) || rule.contains(QStringLiteral("arg0path='focused/'")));
    }
}
