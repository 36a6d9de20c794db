/*
 * Opens a blocking IPv4 TCP connection to 127.0.0.1. Closes a socket abortively by setting
 * SO_LINGER with a zero timeout before close.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/web/socket_extras.h"

namespace vq::test {

SocketId ConnectToLoopback(std::uint16_t port) {
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  if (client < 0) return kNoSocket;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  // On a failed connect the descriptor is closed here, so the caller gets only kNoSocket and has
  // nothing to release.
  if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(client);
    return kNoSocket;
  }
  return static_cast<SocketId>(client);
}

void ResetSocket(SocketId socket) {
  const linger abortive{1, 0};  // a zero linger time makes close send a reset
  setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
  close(static_cast<int>(socket));
}

}  // namespace vq::test
