// The parts of the loopback sockets that are the same on every platform.
#include "tests/support/loopback_socket.h"

namespace vq::test {

std::uint16_t UnusedLoopbackPort() {
  std::uint16_t port = 0;
  const SocketId probe = ListenOnLoopback(port);
  if (probe != kNoSocket) CloseSocket(probe);
  return port;
}

}  // namespace vq::test
