/*
 * Publishes tray icons as D-Bus objects and turns the host's calls on them into mouse events. One
 * object at kItemPath serves all the icons: the destination bus name of a call tells which Item is
 * meant, and ByName makes that link. Incoming calls, property reads and watcher changes run in
 * callbacks under Process, which lends them the event queue through queue_ for that time. With a
 * null bus_ the public methods do nothing and report no tray.
 */
#include "backend/x11/X11StatusNotifier.h"

#include <poll.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace backend {
namespace {

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kItemPath = "/StatusNotifierItem";
// The host's requests, as the clicks a tray reports: Activate is the double click.
constexpr int kLeft = 1, kMiddle = 2, kRight = 3;

}  // namespace

// Holds copies of the images and the tip, because the host reads them later, through OnProperty.
struct X11StatusNotifier::Item {
  HWND hwnd = nullptr;
  UINT id = 0;
  std::string busName;
  std::vector<gfx::Surface> images;
  std::string tip;
};

X11StatusNotifier::X11StatusNotifier(std::string id) : id_(std::move(id)) {
  // Static because sd-bus keeps a pointer to the table for as long as the object is registered.
  // With offset 0 the callbacks get the registered userdata, `this`, unchanged.
  static const sd_bus_vtable vtable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_PROPERTY("Category", "s", OnProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
      SD_BUS_PROPERTY("Id", "s", OnProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
      SD_BUS_PROPERTY("Title", "s", OnProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
      SD_BUS_PROPERTY("Status", "s", OnProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
      SD_BUS_PROPERTY("IconName", "s", OnProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
      SD_BUS_PROPERTY("IconPixmap", "a(iiay)", OnProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
      SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", OnProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
      SD_BUS_PROPERTY("ItemIsMenu", "b", OnProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
      SD_BUS_PROPERTY("Menu", "o", OnProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
      SD_BUS_METHOD("Activate", "ii", "", OnMethod, 0),
      SD_BUS_METHOD("SecondaryActivate", "ii", "", OnMethod, 0),
      SD_BUS_METHOD("ContextMenu", "ii", "", OnMethod, 0),
      SD_BUS_METHOD("Scroll", "is", "", OnMethod, 0),
      SD_BUS_SIGNAL("NewTitle", "", 0),
      SD_BUS_SIGNAL("NewIcon", "", 0),
      SD_BUS_SIGNAL("NewToolTip", "", 0),
      SD_BUS_SIGNAL("NewStatus", "s", 0),
      SD_BUS_VTABLE_END,
  };
  // Without a session bus there are no items, only the XEmbed tray.
  if (sd_bus_open_user(&bus_) < 0) {
    bus_ = nullptr;
    return;
  }
  // The match is in place before the watcher is looked up below: one that starts in between is
  // still announced by a NameOwnerChanged, which Process delivers.
  if (sd_bus_match_signal(bus_, &match_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "NameOwnerChanged", OnOwnerChanged, this) < 0 ||
      sd_bus_add_object_vtable(bus_, &object_, kItemPath, kItemInterface, vtable, this) < 0) {
    sd_bus_flush_close_unref(bus_);
    bus_ = nullptr;
    return;
  }
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  int has = 0;
  if (sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", &error, &reply, "s", kWatcher) >= 0 &&
      sd_bus_message_read(reply, "b", &has) >= 0)
    watcher_ = has != 0;
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
}

X11StatusNotifier::~X11StatusNotifier() {
  if (!bus_) return;
  for (auto& item : items_) sd_bus_release_name(bus_, item->busName.c_str());
  sd_bus_slot_unref(object_);
  sd_bus_slot_unref(match_);
  sd_bus_flush_close_unref(bus_);
}

// Null when a call fits no item; OnMethod then queues nothing, and OnProperty answers with no
// images, an empty tip and Passive.
X11StatusNotifier::Item* X11StatusNotifier::ByName(const char* busName) {
  for (auto& item : items_)
    if (busName && item->busName == busName) return item.get();
  // A host that asks the connection's unique name can only mean the one item there is.
  return items_.size() == 1 ? items_[0].get() : nullptr;
}

void X11StatusNotifier::Register(Item& item) {
  sd_bus_call_method_async(bus_, nullptr, kWatcher, "/StatusNotifierWatcher", kWatcher,
                           "RegisterStatusNotifierItem", nullptr, nullptr, "s", item.busName.c_str());
}

// An icon is known by its hwnd and id together: a known pair is updated in place, a new one gets a
// bus name and is registered. False means that the icon was not taken.
bool X11StatusNotifier::Show(const TrayIcon& icon) {
  if (!bus_ || !watcher_) return false;
  for (auto& item : items_) {
    if (item->hwnd != icon.hwnd || item->id != icon.id) continue;
    item->images = icon.images;
    item->tip = icon.tip;
    // The signals carry no data, only the hint to read the properties again, so the new images and
    // tip are stored first.
    for (const char* signal : {"NewIcon", "NewToolTip", "NewTitle"})
      sd_bus_emit_signal(bus_, kItemPath, kItemInterface, signal, "");
    sd_bus_flush(bus_);
    return true;
  }
  auto item = std::make_unique<Item>();
  item->hwnd = icon.hwnd;
  item->id = icon.id;
  item->images = icon.images;
  item->tip = icon.tip;
  // A name of its own for each icon: when the icon goes, the name goes, and the watcher
  // sees it go.
  item->busName = std::string(kItemInterface) + "-" + std::to_string(getpid()) + "-" + std::to_string(next_++);
  // The name has to be owned before Register hands it to the watcher. In process 4242 the first
  // icon asks for org.kde.StatusNotifierItem-4242-1, the next for one ending in -2.
  if (sd_bus_request_name(bus_, item->busName.c_str(), 0) < 0) return false;
  Register(*item);
  sd_bus_flush(bus_);
  items_.push_back(std::move(item));
  return true;
}

void X11StatusNotifier::Drop(Item& item) {
  sd_bus_release_name(bus_, item.busName.c_str());
}

void X11StatusNotifier::Remove(HWND hwnd, UINT id) {
  if (!bus_) return;
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if ((*it)->hwnd != hwnd || (*it)->id != id) continue;
    Drop(**it);
    items_.erase(it);
    sd_bus_flush(bus_);
    return;
  }
}

int X11StatusNotifier::OnOwnerChanged(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* n = static_cast<X11StatusNotifier*>(self);
  const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
  // The match covers every name on the bus, the items' own included, so all but the watcher's are
  // passed over.
  if (sd_bus_message_read(m, "sss", &name, &oldOwner, &newOwner) < 0 || std::strcmp(name, kWatcher) != 0)
    return 0;
  // Either way the items are gone: a new watcher knows none of them.
  for (auto& item : n->items_) n->Drop(*item);
  n->items_.clear();
  // An empty new owner means that the watcher left. A handover straight from one owner to another
  // counts as Appeared, since the new one has no items yet.
  n->watcher_ = newOwner && *newOwner;
  n->change_ = n->watcher_ ? Change::Appeared : Change::Vanished;
  return 0;
}

int X11StatusNotifier::OnMethod(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* n = static_cast<X11StatusNotifier*>(self);
  Item* item = n->ByName(sd_bus_message_get_destination(m));
  const char* member = sd_bus_message_get_member(m);
  int x = 0, y = 0;
  int button = 0, clicks = 1;
  // Scroll is left out because its arguments are "is", not "ii"; it gets its reply but causes no
  // event.
  if (std::strcmp(member, "Scroll") != 0 && sd_bus_message_read(m, "ii", &x, &y) >= 0) {
    if (std::strcmp(member, "Activate") == 0) {
      button = kLeft;
      clicks = 2;
    } else if (std::strcmp(member, "ContextMenu") == 0) {
      button = kRight;
    } else {
      button = kMiddle;
    }
  }
  // Activate has clicks = 2 and so queues down, up, down, up; the other two queue one down and one
  // up. A button of 0, from Scroll or unreadable arguments, queues nothing.
  if (item && button && n->queue_) {
    for (int i = 0; i < clicks; ++i)
      for (EventType type : {EventType::TrayButtonDown, EventType::TrayButtonUp}) {
        Event ev;
        ev.type = type;
        ev.hwnd = item->hwnd;
        ev.trayId = item->id;
        ev.button = button;
        ev.pt = POINT{x, y};
        ev.time = n->now_;
        n->queue_->push_back(std::move(ev));
      }
  }
  return sd_bus_reply_method_return(m, "");
}

int X11StatusNotifier::OnProperty(sd_bus* bus, const char*, const char*, const char* property,
                                  sd_bus_message* reply, void* self, sd_bus_error*) {
  auto* n = static_cast<X11StatusNotifier*>(self);
  // The handler is not given the request itself, so the destination is taken from the message
  // being processed.
  Item* item = n->ByName(sd_bus_message_get_destination(sd_bus_get_current_message(bus)));
  static const std::string none;
  const std::string& tip = item ? item->tip : none;
  if (std::strcmp(property, "Category") == 0) return sd_bus_message_append(reply, "s", "ApplicationStatus");
  if (std::strcmp(property, "Id") == 0 || std::strcmp(property, "Title") == 0)
    return sd_bus_message_append(reply, "s", n->id_.c_str());
  if (std::strcmp(property, "Status") == 0) return sd_bus_message_append(reply, "s", item ? "Active" : "Passive");
  if (std::strcmp(property, "IconName") == 0) return sd_bus_message_append(reply, "s", "");
  if (std::strcmp(property, "ItemIsMenu") == 0) return sd_bus_message_append(reply, "b", 0);
  // The menu is the program's own popup, opened by ContextMenu.
  if (std::strcmp(property, "Menu") == 0) return sd_bus_message_append(reply, "o", "/NO_DBUSMENU");
  auto pixmaps = [&](sd_bus_message* m) {
    // Once r is negative the remaining images are skipped and the error is returned; without
    // images the array is sent empty.
    int r = sd_bus_message_open_container(m, 'a', "(iiay)");
    for (const gfx::Surface& s : item ? item->images : std::vector<gfx::Surface>{}) {
      if (r < 0 || s.Empty()) continue;
      // ARGB32 in network byte order.
      std::vector<uint8_t> bytes;
      bytes.reserve(static_cast<size_t>(s.Width()) * s.Height() * 4);
      for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
          // Shifting from the top byte down gives the same order on every host: 0x80FF0010 becomes
          // the bytes 80 FF 00 10.
          gfx::Pixel p = s.Row(y)[x];
          for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<uint8_t>(p >> shift));
        }
      r = sd_bus_message_open_container(m, 'r', "iiay");
      if (r >= 0) r = sd_bus_message_append(m, "ii", s.Width(), s.Height());
      if (r >= 0) r = sd_bus_message_append_array(m, 'y', bytes.data(), bytes.size());
      if (r >= 0) r = sd_bus_message_close_container(m);
    }
    return r < 0 ? r : sd_bus_message_close_container(m);
  };
  if (std::strcmp(property, "IconPixmap") == 0) return pixmaps(reply);
  if (std::strcmp(property, "ToolTip") == 0) {
    // The fields go in signature order: no icon name, the images, the tip as title, an empty body
    // text.
    int r = sd_bus_message_open_container(reply, 'r', "sa(iiay)ss");
    if (r >= 0) r = sd_bus_message_append(reply, "s", "");
    if (r >= 0) r = pixmaps(reply);
    if (r >= 0) r = sd_bus_message_append(reply, "ss", tip.c_str(), "");
    return r < 0 ? r : sd_bus_message_close_container(reply);
  }
  return -ENOENT;
}

// Runs sd_bus_process until nothing is left, so one wake-up handles the whole backlog. All events
// made in one call carry the same `now`.
X11StatusNotifier::Change X11StatusNotifier::Process(std::deque<Event>& queue, DWORD now) {
  if (!bus_) return Change::Same;
  queue_ = &queue;
  now_ = now;
  int r;
  while ((r = sd_bus_process(bus_, nullptr)) > 0) {
  }
  queue_ = nullptr;
  if (r < 0) {
    // The bus itself went away, and every item with it.
    items_.clear();
    // The slots are given back before the connection they belong to. Nothing here reopens the bus:
    // from now on Show refuses and Fd gives -1.
    sd_bus_slot_unref(object_);
    sd_bus_slot_unref(match_);
    object_ = match_ = nullptr;
    sd_bus_flush_close_unref(bus_);
    bus_ = nullptr;
    if (watcher_) change_ = Change::Vanished;
    watcher_ = false;
  }
  // Each change is reported once. If the watcher left and came back within one call, only the last
  // state, Appeared, is told.
  return std::exchange(change_, Change::Same);
}

int X11StatusNotifier::Fd() const { return bus_ ? sd_bus_get_fd(bus_) : -1; }

short X11StatusNotifier::PollEvents() const {
  int e = bus_ ? sd_bus_get_events(bus_) : 0;
  return static_cast<short>(e > 0 ? e : POLLIN);
}

int X11StatusNotifier::MsUntilDeadline() const {
  uint64_t at = 0;
  if (!bus_ || sd_bus_get_timeout(bus_, &at) < 0 || at == UINT64_MAX) return -1;
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t now = static_cast<uint64_t>(ts.tv_sec) * 1000000 + static_cast<uint64_t>(ts.tv_nsec) / 1000;
  // Both times are monotonic microseconds. The rest is rounded up so that a poll does not end
  // before the deadline: 1500 microseconds left give 2 ms, not 1.
  return at <= now ? 0 : static_cast<int>((at - now + 999) / 1000);
}

}  // namespace backend
