#!/usr/bin/python3
# Prints the texts of the running applications' windows as the desktop's
# accessibility service (AT-SPI, on the session bus) sees them, one line per
# element: role, name and description, separated by tabs, children indented
# by nothing (grep-friendly). Waits up to 20 s for an application with a
# menu item to register. Needs the session bus of the program's start and
# the program started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
import sys
import time

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
PROPERTIES = "org.freedesktop.DBus.Properties"


def texts(bus, name, path, depth=0, out=None):
    out = [] if out is None else out
    obj = bus.get_object(name, path)
    role = obj.GetRoleName(dbus_interface=ACCESSIBLE)
    label = obj.Get(ACCESSIBLE, "Name", dbus_interface=PROPERTIES)
    hint = obj.Get(ACCESSIBLE, "Description", dbus_interface=PROPERTIES)
    out.append("%s\t%s\t%s" % (role, label, hint))
    if depth < 12:
        for child_name, child_path in obj.GetChildren(dbus_interface=ACCESSIBLE):
            texts(bus, child_name, child_path, depth + 1, out)
    return out


def main():
    session = dbus.SessionBus()
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
    bus = dbus.bus.BusConnection(address)
    root = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    deadline = time.time() + 20
    while True:
        lines = []
        try:
            for name, path in root.GetChildren(dbus_interface=ACCESSIBLE):
                lines += texts(bus, name, path)
        except dbus.DBusException:
            lines = []  # an application still registering
        if any(line.startswith("menu item\t") for line in lines) or time.time() > deadline:
            break
        time.sleep(0.2)
    print("\n".join(lines))
    return 0 if lines else 1


sys.exit(main())
