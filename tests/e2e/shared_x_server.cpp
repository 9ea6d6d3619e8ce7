/*
 * Starts an X server for a suite and keeps what went wrong as text: Start stores an exception's
 * message in `fault_`, and Up puts it in its failure.
 */
#include "tests/e2e/shared_x_server.h"

#include <exception>

namespace tarvol::e2e {

void SharedXServer::Start(const Alongside& alongside) {
  if (!XServer::Available()) return;
  try {
    server_ = std::make_unique<XServer>();
    if (alongside) alongside(*server_, fault_);
  } catch (const std::exception& e) {
    fault_ = e.what();
  }
}

::testing::AssertionResult SharedXServer::Up() const {
  // When `alongside` fails, `server_` is already set, so only `fault_` tells.
  if (server_ != nullptr && fault_.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << (fault_.empty() ? std::string("the X server was not started") : fault_);
}

std::vector<std::string> XcbEnvironment(const XServer& server) {
  return {"DISPLAY=" + server.Name(), "QT_QPA_PLATFORM=xcb", "QT_SCALE_FACTOR=1", "QT_ENABLE_HIGHDPI_SCALING=0"};
}

}  // namespace tarvol::e2e
