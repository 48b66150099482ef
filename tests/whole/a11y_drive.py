#!/usr/bin/python3
# Drives the running viewer through the desktop's accessibility service
# (AT-SPI, on the session bus), as a screen reader or a voice control
# would: where no input can be injected (a headless Wayland compositor) the
# whole-program tests press its buttons and menu items this way and read
# its windows back. Needs the session bus of the program's start and the
# program started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
#
#   a11y_drive.py windows              one line per top-level window:
#                                      role, name, width, height
#   a11y_drive.py press ROLE NAME [WINDOW]
#                                      runs the first element's first action
#                                      (a button's press, a menu item's click)
#                                      without waiting for it to end; only
#                                      inside the window or the message box
#                                      named WINDOW when given
# Each waits up to 20 s for the element; exit status 1 when none came.
import sys
import time

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
ACTION = "org.a11y.atspi.Action"
COMPONENT = "org.a11y.atspi.Component"
PROPERTIES = "org.freedesktop.DBus.Properties"
WINDOW_ROLES = ("frame", "dialog", "window", "alert", "alert message")


def connect():
    session = dbus.SessionBus()
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
    return dbus.bus.BusConnection(address)


def element(bus, name, path):
    obj = bus.get_object(name, path)
    role = str(obj.GetRoleName(dbus_interface=ACCESSIBLE))
    label = str(obj.Get(ACCESSIBLE, "Name", dbus_interface=PROPERTIES))
    return obj, role, label


def children(obj):
    return obj.GetChildren(dbus_interface=ACCESSIBLE)


def windows(bus):
    root = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    found = []
    for app_name, app_path in children(root):
        app, _, _ = element(bus, app_name, app_path)
        for name, path in children(app):
            obj, role, label = element(bus, name, path)
            if role in WINDOW_ROLES:
                found.append((obj, role, label))
    return found


def find(bus, obj, role, label, depth=0):
    """The first element below obj of the role (any role for None) and name."""
    for name, path in children(obj):
        child, child_role, child_label = element(bus, name, path)
        if role in (None, child_role) and child_label == label:
            return child
        if depth < 12:
            hit = find(bus, child, role, label, depth + 1)
            if hit is not None:
                return hit
    return None


def retry(step):
    deadline = time.time() + 20
    while True:
        try:
            result = step()
        except dbus.DBusException as error:
            result = None  # an application or a window still registering
            if time.time() > deadline:
                print(error, file=sys.stderr)
        if result or time.time() > deadline:
            return result
        time.sleep(0.2)


def main(argv):
    bus = connect()
    if argv[1:2] == ["windows"]:
        def listing():
            lines = []
            for obj, role, label in windows(bus):
                _, _, width, height = obj.GetExtents(dbus.UInt32(0), dbus_interface=COMPONENT)
                lines.append("%s\t%s\t%d\t%d" % (role, label, width, height))
            return lines
        lines = retry(listing)
        print("\n".join(lines or []))
        return 0 if lines else 1
    if argv[1:2] == ["press"] and len(argv) in (4, 5):
        def press():
            for obj, _, label in windows(bus):
                if len(argv) == 5 and label != argv[4]:
                    obj = find(bus, obj, None, argv[4])
                    if obj is None:
                        continue
                hit = find(bus, obj, argv[2], argv[3])
                if hit is not None:
                    # Not waiting for the answer: a press that opens a modal
                    # dialog answers only when the dialog closes.
                    hit.DoAction(dbus.Int32(0), dbus_interface=ACTION, ignore_reply=True)
                    return True
            return False
        pressed = retry(press)
        bus.flush()
        return 0 if pressed else 1
    print(__doc__ or "usage: a11y_drive.py windows | press ROLE NAME [WINDOW]", file=sys.stderr)
    return 2


sys.exit(main(sys.argv))
