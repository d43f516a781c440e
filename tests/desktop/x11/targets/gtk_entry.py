# A GTK 3 application with one text field holding argv[1], all of it selected. Prints "ready:"
# once shown and "text:<text>" on every change of the field. With argv[2] "copy" or "paste" the field
# swallows that shortcut (Ctrl+C or Ctrl+V), as a busy application that never gets to it, and prints
# "ignored:copy" or "ignored:paste" each time.
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gio, GLib, Gtk  # noqa: E402


def activate(application):
    window = Gtk.ApplicationWindow(application=application, title="GTK target")
    entry = Gtk.Entry()
    entry.set_text(sys.argv[1] if len(sys.argv) > 1 else "")
    entry.connect("changed", lambda field: print("text:" + field.get_text(), flush=True))
    swallowed = sys.argv[2] if len(sys.argv) > 2 else ""
    keys = {"copy": Gdk.KEY_c, "paste": Gdk.KEY_v}

    def key_pressed(_field, event):
        if swallowed in keys and event.state & Gdk.ModifierType.CONTROL_MASK and event.keyval == keys[swallowed]:
            print("ignored:" + swallowed, flush=True)
            return True
        return False

    entry.connect("key-press-event", key_pressed)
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
