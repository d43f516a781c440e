# A GTK 3 application with one text field holding argv[1], all of it selected. Prints "ready:"
# once shown and "text:<text>" on every change of the field.
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gio, GLib, Gtk  # noqa: E402


def activate(application):
    window = Gtk.ApplicationWindow(application=application, title="GTK target")
    entry = Gtk.Entry()
    entry.set_text(sys.argv[1] if len(sys.argv) > 1 else "")
    entry.connect("changed", lambda field: print("text:" + field.get_text(), flush=True))
    window.add(entry)
    window.show_all()

    def ready():
        entry.grab_focus()
        entry.select_region(0, -1)
        print("ready:", flush=True)
        return False

    GLib.timeout_add(50, ready)


# Not unique: two targets of one test are two applications, not one asked twice.
application = Gtk.Application(application_id="org.wordwarden.GtkTarget", flags=Gio.ApplicationFlags.NON_UNIQUE)
application.connect("activate", activate)
application.run([])
