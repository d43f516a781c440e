#!/usr/bin/python3
"""Measures the program at launch and at rest on a desktop of its own (run it in with-desktop):
the time from starting the process to its tray item registering with the tray's watcher, the
resident memory after 10 s at rest, and the wake-ups of all its threads over the following 60 s
(voluntary context switches: each is one sleep ended, by a timer, a socket or a signal).

Two kinds of start, each timed RUNS times and measured at rest on its last start: a first start
(nothing stored yet: the setup window opens) and then a returning user's (a key in the keyring, so
setup is done and no window opens).

    /usr/bin/python3 bench/shell/launch.py PROGRAM [RUNS]
"""
import json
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

# The program's keyring item, as its key store writes it.
KEY_ATTRIBUTES = ["service", "org.wordwarden.Wordwarden", "account", "exmxcryigb_rdp-ymvm-p8"]

# How often the threads' counts are read while at rest: a thread that ends between two readings
# loses only its switches since the last one.
THREAD_READING_S = 0.02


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


def spin(context, seconds, until=lambda: False, every=None):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not until():
        context.iteration(False)
        if every:
            every()
        time.sleep(0.0005)


def switches_by_thread(pid):
    """The voluntary context switches of each thread alive now."""
    counts = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches"):
                        counts[task] = int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass  # the thread ended meanwhile
    return counts


class ThreadWakeups:
    """The wake-ups of every thread seen while it runs: a thread that ends keeps what it counted, and
    one that starts counts from zero."""

    def __init__(self, pid, context):
        self.pid = pid
        self.context = context
        self.start = switches_by_thread(pid)
        self.last = dict(self.start)
        self.next_reading = 0.0

    def read(self):
        now = time.monotonic()
        if now < self.next_reading:
            return
        self.next_reading = now + THREAD_READING_S
        self.last.update(switches_by_thread(self.pid))

    def over(self, seconds):
        spin(self.context, seconds, every=self.read)
        self.next_reading = 0.0
        self.read()
        return sum(count - self.start.get(task, 0) for task, count in self.last.items()), len(self.last)


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS"):
                return int(line.split()[1]) / 1000.0
    return 0.0


def store_key():
    subprocess.run(["secret-tool", "store", "--label=Wordwarden API keys"] + KEY_ATTRIBUTES,
                   input=json.dumps({"openai": "sk-bench"}).encode(), check=True)


def measure(program, runs, watcher, context, kind):
    launches = []
    for run in range(runs):
        before = len(watcher.registered)
        started = time.monotonic()
        process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        spin(context, 10, lambda: len(watcher.registered) > before)
        if len(watcher.registered) == before:
            sys.exit("the tray item never registered")
        launches.append((watcher.registered[-1][0] - started) * 1000)
        if run == runs - 1:
            spin(context, 10)  # at rest
            rss = rss_mb(process.pid)
            wakeups, threads = ThreadWakeups(process.pid, context).over(60)
        process.terminate()
        process.wait()
    print(f"{kind}:")
    print(f"  start to tray item registered: median {statistics.median(launches):.0f} ms, "
          f"min {min(launches):.0f} ms, max {max(launches):.0f} ms over {runs} starts")
    print(f"  resident memory 10 s after the start: {rss:.1f} MB")
    print(f"  wake-ups over the next 60 s: {wakeups}, of the {threads} threads seen")
    sys.stdout.flush()


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    watcher = Watcher()
    context = GLib.MainContext.default()
    measure(program, runs, watcher, context, "first start (the setup window opens)")
    store_key()
    measure(program, runs, watcher, context, "returning user (setup done, no window)")


if __name__ == "__main__":
    main()
