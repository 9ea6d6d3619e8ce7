/*
 * Activates the program's window as a taskbar would, over a Wayland connection separate from Qt's.
 * The constructor binds the toplevel manager and a seat, after which the compositor's events fill
 * a list of windows with their titles and app ids. Events are read only in the round trips of the
 * constructor and Activate, so Activate first catches up, then drops closed entries and looks for
 * the one window that matches. Without both globals connection_ stays empty and Activate returns
 * false, as it does in a build without TARVOL_WAYLAND_CLIENT.
 */
#include "app/platform/modal_in_front/wlr_taskbar.h"

#include <QGuiApplication>
#include <QString>
#include <string>
#include <vector>

#include "app/platform/window_system.h"

#ifdef TARVOL_WAYLAND_CLIENT
#include <cstring>

#include <wayland-client.h>
#endif

namespace tarvol {

#ifdef TARVOL_WAYLAND_CLIENT
namespace {

// The two interfaces of wlr foreign toplevel management (version 1) that
// are used, written out: the protocol is not among the ones libwayland
// ships. Only the types of new objects matter to libwayland.
extern const wl_interface kToplevelHandle;

const wl_message kManagerRequests[] = {{"stop", "", nullptr}};
const wl_interface* kToplevelType[] = {&kToplevelHandle};
const wl_message kManagerEvents[] = {{"toplevel", "n", kToplevelType}, {"finished", "", nullptr}};
const wl_interface kToplevelManager = {"zwlr_foreign_toplevel_manager_v1", 1, 1, kManagerRequests, 2, kManagerEvents};

// libwayland looks up one type per argument, so this must be at least as long as the longest
// signature that uses it: five for set_rectangle's oiiii.
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_message kHandleRequests[] = {{"set_maximized", "", nullptr},       {"unset_maximized", "", nullptr},
                                      {"set_minimized", "", nullptr},       {"unset_minimized", "", nullptr},
                                      {"activate", "o", kNoTypes},          {"close", "", nullptr},
                                      {"set_rectangle", "oiiii", kNoTypes}, {"destroy", "", nullptr}};
// An event's place here is its opcode, and so the slot of its handler in Add's listener: title 0,
// closed 6.
const wl_message kHandleEvents[] = {{"title", "s", kNoTypes},        {"app_id", "s", kNoTypes},
                                    {"output_enter", "o", kNoTypes}, {"output_leave", "o", kNoTypes},
                                    {"state", "a", kNoTypes},        {"done", "", nullptr},
                                    {"closed", "", nullptr}};
const wl_interface kToplevelHandle = {"zwlr_foreign_toplevel_handle_v1", 1, 8, kHandleRequests, 7, kHandleEvents};

// Opcodes are indexes into kHandleRequests: set_maximized is 0, which puts activate at 4 and
// destroy at 7.
constexpr std::uint32_t kActivate = 4;
constexpr std::uint32_t kDestroy = 7;

}  // namespace

// Owns the display and the proxies made on it. Its address is the listeners' user data, so it must
// stay where it is while they are in place.
struct TaskbarActivation::Connection {
  struct Toplevel {
    explicit Toplevel(wl_proxy* proxy) : handle(proxy) {}
    ~Toplevel() {
      wl_proxy_marshal(handle, kDestroy);
      wl_proxy_destroy(handle);
    }
    Toplevel(const Toplevel&) = delete;
    Toplevel& operator=(const Toplevel&) = delete;

    wl_proxy* handle;
    std::string title;
    std::string appId;
    bool closed = false;
  };

  ~Connection() {
    // Cleared by hand: members are destroyed after this body, when the display that the handles'
    // destroy requests need would be gone.
    toplevels.clear();
    if (seat != nullptr) wl_proxy_destroy(seat);
    if (manager != nullptr) wl_proxy_destroy(manager);
    if (registry != nullptr) wl_registry_destroy(registry);
    wl_display_disconnect(display);
  }

  // Each toplevel of the desktop as the compositor tells it; a closed one
  // is let go at the next look (Activate).
  void Add(wl_proxy* handle) {
    using Text = void (*)(void*, wl_proxy*, const char*);
    using Object = void (*)(void*, wl_proxy*, wl_proxy*);
    using Array = void (*)(void*, wl_proxy*, wl_array*);
    using Plain = void (*)(void*, wl_proxy*);
    static const Text title = [](void* data, wl_proxy*, const char* text) {
      static_cast<Toplevel*>(data)->title = text;
    };
    static const Text appId = [](void* data, wl_proxy*, const char* text) {
      static_cast<Toplevel*>(data)->appId = text;
    };
    static const Object output = [](void*, wl_proxy*, wl_proxy*) {};
    static const Array state = [](void*, wl_proxy*, wl_array*) {};
    static const Plain done = [](void*, wl_proxy*) {};
    static const Plain closed = [](void* data, wl_proxy*) { static_cast<Toplevel*>(data)->closed = true; };
    // libwayland picks the handler by opcode and keeps a pointer to this table, not a copy, hence
    // static and in the order of kHandleEvents. The two output events share one empty handler.
    static void (*listener[])() = {reinterpret_cast<void (*)()>(title),  reinterpret_cast<void (*)()>(appId),
                                   reinterpret_cast<void (*)()>(output), reinterpret_cast<void (*)()>(output),
                                   reinterpret_cast<void (*)()>(state),  reinterpret_cast<void (*)()>(done),
                                   reinterpret_cast<void (*)()>(closed)};
    // Held by pointer: the listener keeps the Toplevel's address, which must survive the vector
    // growing.
    toplevels.push_back(std::make_unique<Toplevel>(handle));
    wl_proxy_add_listener(handle, listener, toplevels.back().get());
  }

  void Listen() {
    using Made = void (*)(void*, wl_proxy*, wl_proxy*);
    using Plain = void (*)(void*, wl_proxy*);
    static const Made toplevel = [](void* data, wl_proxy*, wl_proxy* handle) {
      static_cast<Connection*>(data)->Add(handle);
    };
    static const Plain finished = [](void*, wl_proxy*) {};
    static void (*listener[])() = {reinterpret_cast<void (*)()>(toplevel), reinterpret_cast<void (*)()>(finished)};
    wl_proxy_add_listener(manager, listener, this);
  }

  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_proxy* manager = nullptr;
  wl_proxy* seat = nullptr;
  std::vector<std::unique_ptr<Toplevel>> toplevels;
};

TaskbarActivation::TaskbarActivation() {
  if (!OnWayland()) return;
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return;
  auto connection = std::make_unique<Connection>();
  connection->display = display;
  static const wl_registry_listener registryListener = {
      [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
        auto* c = static_cast<Connection*>(data);
        if (std::strcmp(interface, kToplevelManager.name) == 0 && c->manager == nullptr) {
          c->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kToplevelManager, 1));
          // At once: the compositor tells every toplevel as soon as it is bound.
          c->Listen();
        } else if (std::strcmp(interface, "wl_seat") == 0 && c->seat == nullptr) {
          c->seat = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        }
      },
      [](void*, wl_registry*, uint32_t) {},
  };
  connection->registry = wl_display_get_registry(display);
  wl_registry_add_listener(connection->registry, &registryListener, connection.get());
  // This round trip brings the globals; the windows' own events answer the bind sent during it and
  // may come only with Activate's. On the early return ~Connection lets go of whatever was bound.
  if (wl_display_roundtrip(display) < 0 || connection->manager == nullptr || connection->seat == nullptr) return;
  connection_ = std::move(connection);
}

TaskbarActivation::~TaskbarActivation() = default;

bool TaskbarActivation::Activate(const QString& title) {
  if (!connection_) return false;
  Connection& c = *connection_;
  // Up to date with every window opened, renamed or closed meanwhile.
  if (wl_display_roundtrip(c.display) < 0) return false;
  const std::string wanted = title.toStdString();
  const std::string appId = QGuiApplication::desktopFileName().toStdString();
  // Done before the search, so that a closed window with the same title is not counted as a match.
  std::erase_if(c.toplevels, [](const auto& toplevel) { return toplevel->closed; });
  const Connection::Toplevel* found = nullptr;
  int matches = 0;
  for (const auto& toplevel : c.toplevels) {
    if (toplevel->title == wanted && toplevel->appId == appId) {
      found = toplevel.get();
      ++matches;
    }
  }
  // Two windows with the same title and app id, as from two running copies, cannot be told apart:
  // matches is 2, neither is activated and the caller gets false.
  if (matches != 1) return false;
  wl_proxy_marshal(found->handle, kActivate, c.seat);
  // True means that the request went out, not that the compositor honoured it.
  return wl_display_flush(c.display) >= 0;
}

#else

// Empty but complete, as the destructor below needs it to be.
struct TaskbarActivation::Connection {};

TaskbarActivation::TaskbarActivation() = default;

TaskbarActivation::~TaskbarActivation() = default;

bool TaskbarActivation::Activate(const QString&) { return false; }

#endif

}  // namespace tarvol
