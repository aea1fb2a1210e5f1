#!/usr/bin/env python3
"""A StatusNotifierWatcher for the tests: owns org.kde.StatusNotifierWatcher on the
session bus, reads each item that registers and writes one line per happening to the
log named on the command line:

  registered SERVICE id=ID title=TITLE status=STATUS tip=TIP pixmaps=WxH,WxH
  changed SERVICE tip=TIP          (after NewToolTip)
  unregistered SERVICE             (its bus name went)
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"


class Watcher(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.bus = bus
        self.log = log
        self.items = []

    def write(self, line):
        self.log.write(line + "\n")
        self.log.flush()

    def describe(self, service, event):
        props = self.bus.get_object(service, "/StatusNotifierItem").GetAll(
            ITEM, dbus_interface="org.freedesktop.DBus.Properties")
        pixmaps = ",".join("%dx%d" % (w, h) for w, h, data in props["IconPixmap"]
                           if len(data) == 4 * w * h)
        tip = props["ToolTip"][2]
        if event == "registered":
            self.write("registered %s id=%s title=%s status=%s tip=%s pixmaps=%s" % (
                service, props["Id"], props["Title"], props["Status"], tip, pixmaps))
        else:
            self.write("changed %s tip=%s" % (service, tip))

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        if service.startswith("/"):
            service = sender
        self.items.append(service)
        # Read once the call has been answered, as a host does.
        GLib.idle_add(lambda: self.describe(service, "registered") and False)
        self.bus.add_signal_receiver(lambda: self.describe(service, "changed"), "NewToolTip", ITEM,
                                     bus_name=service)
        self.bus.watch_name_owner(service, lambda owner: owner == "" and self.gone(service))

    def gone(self, service):
        if service in self.items:
            self.items.remove(service)
            self.write("unregistered %s" % service)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
                "IsStatusNotifierHostRegistered": True, "ProtocolVersion": dbus.Int32(0)}


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    log = open(sys.argv[1], "a")
    watcher = Watcher(bus, log)
    name = dbus.service.BusName(WATCHER, bus)
    GLib.MainLoop().run()
    del name, watcher


if __name__ == "__main__":
    main()
