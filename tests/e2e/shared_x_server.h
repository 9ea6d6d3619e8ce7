#pragma once

// An Xvfb that every test of a suite shares, started once before the first
// of them. A server that would not start fails each test with the reason,
// instead of the suite's set-up, which gtest reports less plainly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/x_session.h"

namespace tarvol::e2e {

class SharedXServer {
 public:
  // What else the suite starts on the new server (a window manager, a Wine
  // prefix); it throws, or sets `fault`, when that fails.
  using Alongside = std::function<void(XServer& server, std::string& fault)>;

  // Starts the server, when Xvfb is installed, then `alongside` on it.
  void Start(const Alongside& alongside = {});
  void Stop() { server_.reset(); }

  // For a test's SetUp, once it has skipped where Xvfb is not installed:
  // whether the server and what came alongside it are up, and if not, why.
  [[nodiscard]] ::testing::AssertionResult Up() const;

  XServer& operator*() const { return *server_; }
  XServer* operator->() const { return server_.get(); }

 private:
  std::unique_ptr<XServer> server_;
  std::string fault_;
};

// What a Qt program needs to show its windows on `server` through X11, at
// one device pixel per pixel whatever the desktop's settings.
std::vector<std::string> XcbEnvironment(const XServer& server);

}  // namespace tarvol::e2e
