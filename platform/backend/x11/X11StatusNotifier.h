// StatusNotifierItem over the session bus (sd-bus): while an
// org.kde.StatusNotifierWatcher is on the bus, each icon is an item of a bus name of its
// own, registered with the watcher; the host's Activate, ContextMenu and
// SecondaryActivate come back as the clicks a tray would report.
#pragma once

#include <systemd/sd-bus.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "seam/Event.h"
#include "seam/TrayIcon.h"


namespace backend {

class X11StatusNotifier {
 public:
  // `id`: the items' Id and Title, the program's name.
  explicit X11StatusNotifier(std::string id);
  ~X11StatusNotifier();
  X11StatusNotifier(const X11StatusNotifier&) = delete;
  X11StatusNotifier& operator=(const X11StatusNotifier&) = delete;

  // A watcher is on the bus: icons go there.
  bool Available() const { return watcher_; }
  bool Show(const TrayIcon& icon);
  void Remove(HWND hwnd, UINT id);

  enum class Change { Same, Appeared, Vanished };
  // Handles what came over the bus; the host's requests become events. Tells whether a
  // watcher appeared (its items forgotten: a new one knows none of them) or went.
  Change Process(std::deque<Event>& queue, DWORD now);
  // The descriptor to poll and for which events; -1 without a bus.
  int Fd() const;
  short PollEvents() const;
  // Milliseconds until the bus wants to be processed again; -1 for no deadline.
  int MsUntilDeadline() const;

 private:
  struct Item;

  Item* ByName(const char* busName);
  void Drop(Item& item);
  void Register(Item& item);
  static int OnOwnerChanged(sd_bus_message* m, void* self, sd_bus_error* error);
  static int OnMethod(sd_bus_message* m, void* self, sd_bus_error* error);
  static int OnProperty(sd_bus* bus, const char* path, const char* interface, const char* property,
                        sd_bus_message* reply, void* self, sd_bus_error* error);

  std::string id_;
  sd_bus* bus_ = nullptr;
  sd_bus_slot* match_ = nullptr;
  sd_bus_slot* object_ = nullptr;
  bool watcher_ = false;
  Change change_ = Change::Same;
  unsigned next_ = 1;
  std::vector<std::unique_ptr<Item>> items_;
  std::deque<Event>* queue_ = nullptr;  // while processing
  DWORD now_ = 0;
};

}  // namespace backend
