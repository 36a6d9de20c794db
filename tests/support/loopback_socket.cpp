// The parts of the loopback sockets that are the same on every platform.
#include "tests/support/loopback_socket.h"

namespace vq::test {

bool SendAll(SocketId socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const int sent = SendSome(socket, bytes);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::uint16_t UnusedLoopbackPort() {
  std::uint16_t port = 0;
  const SocketId probe = ListenOnLoopback(port);
  if (probe != kNoSocket) CloseSocket(probe);
  return port;
}

}  // namespace vq::test
