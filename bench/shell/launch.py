#!/usr/bin/python3
"""Measures the program at launch and at rest on a desktop of its own (run it in with-desktop):
the time from starting the process to its tray item registering with the tray's watcher, the
resident memory after 10 s at rest, and the wake-ups of all its threads over the following 60 s
(voluntary context switches: each is one sleep ended, by a timer, a socket or a signal).

    /usr/bin/python3 bench/shell/launch.py PROGRAM [RUNS]
"""
import os
import statistics
import subprocess
import sys
import time

from gi.repository import Gio, GLib

WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  </interface>
</node>
"""


class Watcher:
    """The tray's watcher: says a host is there and notes when each item registers."""

    def __init__(self):
        self.registered = []
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        info = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
        self.bus.register_object("/StatusNotifierWatcher", info, self.call, self.get, None)
        owned = self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "RequestName", GLib.Variant("(su)", ("org.kde.StatusNotifierWatcher", 4)),
                                   None, Gio.DBusCallFlags.NONE, -1, None)
        if owned.unpack()[0] != 1:
            sys.exit("the watcher's name is taken")

    def call(self, bus, sender, path, interface, method, parameters, invocation):
        if method == "RegisterStatusNotifierItem":
            self.registered.append((time.monotonic(), sender))
        invocation.return_value(None)

    def get(self, bus, sender, path, interface, name):
        return {"IsStatusNotifierHostRegistered": GLib.Variant("b", True),
                "ProtocolVersion": GLib.Variant("i", 0),
                "RegisteredStatusNotifierItems": GLib.Variant("as", [s for _, s in self.registered])}[name]


def spin(context, seconds, until=lambda: False):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not until():
        context.iteration(False)
        time.sleep(0.0005)


def threads_switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as status:
            for line in status:
                if line.startswith("voluntary_ctxt_switches"):
                    total += int(line.split()[1])
    return total


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS"):
                return int(line.split()[1]) / 1000.0
    return 0.0


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    watcher = Watcher()
    context = GLib.MainContext.default()
    launches = []
    for run in range(runs):
        before = len(watcher.registered)
        started = time.monotonic()
        process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        spin(context, 10, lambda: len(watcher.registered) > before)
        if len(watcher.registered) == before:
            sys.exit("the tray item never registered")
        launches.append((watcher.registered[-1][0] - started) * 1000)
        last = run == runs - 1
        if last:
            spin(context, 10)  # at rest
            rss = rss_mb(process.pid)
            switches = threads_switches(process.pid)
            spin(context, 60)
            wakeups = threads_switches(process.pid) - switches
        process.terminate()
        process.wait()
    print(f"start to tray item registered: median {statistics.median(launches):.0f} ms, "
          f"min {min(launches):.0f} ms, max {max(launches):.0f} ms over {runs} starts")
    print(f"resident memory 10 s after the start: {rss:.1f} MB")
    print(f"wake-ups of all threads over the next 60 s: {wakeups}")


if __name__ == "__main__":
    main()
