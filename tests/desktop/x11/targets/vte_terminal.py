# A GTK 3 window (no terminal by its name) holding one VTE terminal, which shows argv[1] and writes
# every byte it gets into the file argv[2] (with -isig a Ctrl+C arrives there as 0x03); once the
# line shows, all of it is selected (the terminal's PRIMARY too) and "ready:" is printed.
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Vte", "2.91")
from gi.repository import Gio, GLib, Gtk, Vte  # noqa: E402

line, received = sys.argv[1], sys.argv[2]


def activate(application):
    window = Gtk.ApplicationWindow(application=application, title="VTE target")
    terminal = Vte.Terminal()
    window.add(terminal)
    window.set_default_size(480, 160)
    window.show_all()
    terminal.grab_focus()

    def spawned(term, pid, error, *rest):
        if error is not None:
            print("error:" + str(error), flush=True)

    terminal.spawn_async(Vte.PtyFlags.DEFAULT, None, ["/bin/sh", "-c", 'printf "%s" "$0"; stty -isig -icanon; exec cat > "$1"', line, received], None,
                         GLib.SpawnFlags.DEFAULT, None, None, -1, None, spawned)

    def shown():
        text = terminal.get_text_range(0, 0, 0, terminal.get_column_count() - 1, None, None)[0] or ""
        if line not in text:
            return True
        terminal.select_all()
        print("ready:", flush=True)
        return False

    GLib.timeout_add(50, shown)


application = Gtk.Application(application_id="org.wordwarden.VteTarget", flags=Gio.ApplicationFlags.NON_UNIQUE)
application.connect("activate", activate)
application.run([])
