#pragma once

// What the rooms that speak X11 share: Qt's own connection to the X server,
// replies freed by their owner, atoms by name. TARVOL_ON_XCB is defined where
// the build has XCB's headers and Qt runs on XCB; elsewhere (Windows) the
// rooms' X11 pieces do nothing.

#if defined(TARVOL_XCB)
#include <QtGui/qtguiglobal.h>
#if QT_CONFIG(xcb)
#define TARVOL_ON_XCB
#endif
#endif

#if defined(TARVOL_ON_XCB)
#include <QGuiApplication>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace tarvol::xcb {

// Qt's connection, where the program runs on X11; none on another platform,
// and none under Qt's offscreen platform, which answers for X11 too.
inline xcb_connection_t* QtConnection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

inline xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Take(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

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

// A client message to the root window, as EWMH has a client ask the window
// manager.
inline void SendToRoot(xcb_connection_t* c, const xcb_client_message_event_t& message) {
  xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
}

}  // namespace tarvol::xcb
#endif
