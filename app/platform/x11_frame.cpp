#include "app/platform/x11_frame.h"

#include <QWidget>

#if defined(TARVOL_XCB)
#include <QtGui/qtguiglobal.h>
#if QT_CONFIG(xcb)
#define TARVOL_ASK_X11_FRAME
#endif
#endif

#if defined(TARVOL_ASK_X11_FRAME)
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string_view>
#include <utility>
#include <xcb/xcb.h>
#endif

namespace tarvol {

#if defined(TARVOL_ASK_X11_FRAME)
namespace {

using namespace std::chrono_literals;

// A window manager that supports the request answers it at once; the wait
// only bounds start-up under one that claims to and does not.
constexpr auto kAnswerTimeout = 500ms;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Take(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

enum Atom { kSupportingWmCheck, kSupported, kRequestFrameExtents, kFrameExtents, kWmName, kUtf8String, kAtomCount };

// Window managers that announce the request and never answer it: waiting
// for them would only delay the window (fluxbox 1.3).
constexpr std::array<std::string_view, 1> kSilentManagers = {"Fluxbox"};

// Atoms by name, made where they do not exist yet unless `existing`; none
// if one fails.
template <std::size_t N>
std::optional<std::array<xcb_atom_t, N>> Intern(xcb_connection_t* c, const std::array<const char*, N>& names,
                                                bool existing) {
  std::array<xcb_intern_atom_cookie_t, N> cookies{};
  for (std::size_t i = 0; i < N; ++i) {
    cookies[i] = xcb_intern_atom(c, existing ? 1 : 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
  }
  std::array<xcb_atom_t, N> atoms{};
  bool all = true;
  for (std::size_t i = 0; i < N; ++i) {
    const auto reply = Take(xcb_intern_atom_reply(c, cookies[i], nullptr));
    atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    all = all && atoms[i] != XCB_ATOM_NONE;
  }
  if (!all) return std::nullopt;
  return atoms;
}

std::optional<std::array<xcb_atom_t, kAtomCount>> Atoms(xcb_connection_t* c) {
  return Intern<kAtomCount>(c,
                            {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                             "_NET_FRAME_EXTENTS", "_NET_WM_NAME", "UTF8_STRING"},
                            true);
}

xcb_window_t WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  const auto reply =
      Take(xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) return XCB_WINDOW_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// Whether a running EWMH window manager announces that it answers the
// request. A manager that has ended leaves its announcement behind, but not
// its check window naming itself.
bool WindowManagerAnswers(xcb_connection_t* c, xcb_window_t root, const std::array<xcb_atom_t, kAtomCount>& atoms) {
  const xcb_window_t check = WindowProperty(c, root, atoms[kSupportingWmCheck]);
  if (check == XCB_WINDOW_NONE || WindowProperty(c, check, atoms[kSupportingWmCheck]) != check) return false;
  const auto name = Take(
      xcb_get_property_reply(c, xcb_get_property(c, 0, check, atoms[kWmName], atoms[kUtf8String], 0, 64), nullptr));
  if (name) {
    const std::string_view named(static_cast<const char*>(xcb_get_property_value(name.get())),
                                 static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
    if (std::find(kSilentManagers.begin(), kSilentManagers.end(), named) != kSilentManagers.end()) return false;
  }
  const auto reply =
      Take(xcb_get_property_reply(c, xcb_get_property(c, 0, root, atoms[kSupported], XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (!reply || reply->format != 32) return false;
  const auto* supported = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < count; ++i) {
    if (supported[i] == atoms[kRequestFrameExtents]) return true;
  }
  return false;
}

std::optional<QMargins> FrameExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  const auto reply =
      Take(xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return std::nullopt;
  const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // Left, right, top, bottom.
  return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
}

// Sends the request and waits for the window manager to set the window's
// _NET_FRAME_EXTENTS. On a connection of its own: Qt's reads every event of
// its connection on a thread of its own, and waiting on Qt's event loop here,
// inside the window's showing, would run any other event too.
std::optional<QMargins> Ask(xcb_window_t window, xcb_window_t root, const std::array<xcb_atom_t, kAtomCount>& atoms) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> closer(c, &xcb_disconnect);
  if (xcb_connection_has_error(c) != 0) return std::nullopt;

  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = atoms[kRequestFrameExtents];
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(c);

  const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
  for (;;) {
    while (const auto event = Take(xcb_poll_for_event(c))) {
      if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
      const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
      if (notify->window == window && notify->atom == atoms[kFrameExtents] && notify->state == XCB_PROPERTY_NEW_VALUE) {
        return FrameExtents(c, window, atoms[kFrameExtents]);
      }
    }
    if (xcb_connection_has_error(c) != 0) return std::nullopt;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

void AskForNormalState(const QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || window.windowHandle() == nullptr) return;
  xcb_connection_t* c = x11->connection();
  // Qt's offscreen platform answers for X11 too, with no connection.
  if (c == nullptr) return;
  const auto atoms = Intern<4>(
      c, {"_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_FULLSCREEN"},
      false);
  if (!atoms) return;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  constexpr std::uint32_t kRemove = 0;
  constexpr std::uint32_t kFromApplication = 1;
  for (const auto& [first, second] : {std::pair{(*atoms)[1], (*atoms)[2]}, std::pair{(*atoms)[3], xcb_atom_t{0}}}) {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window.winId());
    request.type = (*atoms)[0];
    request.data.data32[0] = kRemove;
    request.data.data32[1] = first;
    request.data.data32[2] = second;
    request.data.data32[3] = kFromApplication;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
  }
  xcb_flush(c);
}

void FillBeforeFirstFrame(const QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr || window.windowHandle() == nullptr) return;
  xcb_connection_t* c = x11->connection();
  // A pixel is the colour's red, green and blue on the usual 24-bit screen;
  // on another, the window keeps Qt's lack of a background.
  if (xcb_setup_roots_iterator(xcb_get_setup(c)).data->root_depth != 24) return;
  const std::uint32_t pixel = window.palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
  xcb_change_window_attributes(c, static_cast<xcb_window_t>(window.winId()), XCB_CW_BACK_PIXEL, &pixel);
}

std::optional<QMargins> AskFrameBeforeShowing(const QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || window.windowHandle() == nullptr) return std::nullopt;
  xcb_connection_t* qt = x11->connection();
  if (qt == nullptr) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(qt)).data->root;
  // These replies also tell that Qt's requests before them, the window's
  // making among them, have reached the server.
  const auto atoms = Atoms(qt);
  if (!atoms || !WindowManagerAnswers(qt, root, *atoms)) return std::nullopt;
  return Ask(id, root, *atoms);
}

class X11FocusWatch::Filter : public QAbstractNativeEventFilter {
 public:
  explicit Filter(std::function<void(WId)> focused) : focused_(std::move(focused)) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_FOCUS_IN) return false;
    const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
    // As Qt: the pointer's being over a window is not the window's focus.
    if (focus->detail != XCB_NOTIFY_DETAIL_POINTER) focused_(static_cast<WId>(focus->event));
    return false;
  }

 private:
  std::function<void(WId)> focused_;
};

X11FocusWatch::X11FocusWatch(std::function<void(WId)> focused) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  filter_ = std::make_unique<Filter>(std::move(focused));
  QCoreApplication::instance()->installNativeEventFilter(filter_.get());
}

X11FocusWatch::~X11FocusWatch() {
  if (filter_) QCoreApplication::instance()->removeNativeEventFilter(filter_.get());
}

void PassX11FocusTo(const QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr || window.windowHandle() == nullptr ||
      !window.windowHandle()->isExposed()) {
    return;
  }
  xcb_connection_t* c = x11->connection();
  // The focus event that calls for this carries no time, and a time older
  // than the window manager's own last change of the focus would be
  // ignored. A window the window manager unmaps meanwhile makes the request
  // fail, which is of no matter: its error is dropped.
  const xcb_void_cookie_t cookie = xcb_set_input_focus_checked(
      c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()), XCB_CURRENT_TIME);
  xcb_discard_reply(c, cookie.sequence);
  xcb_flush(c);
}

#else

class X11FocusWatch::Filter {};

X11FocusWatch::X11FocusWatch(std::function<void(WId)>) {}

X11FocusWatch::~X11FocusWatch() = default;

void PassX11FocusTo(const QWidget&) {}

std::optional<QMargins> AskFrameBeforeShowing(const QWidget&) { return std::nullopt; }

void AskForNormalState(const QWidget&) {}

void FillBeforeFirstFrame(const QWidget&) {}

#endif

}  // namespace tarvol
