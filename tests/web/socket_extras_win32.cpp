/*
 * Winsock version of the loopback helpers. Each connect first starts Winsock 2.2 and then opens a
 * TCP socket to 127.0.0.1. A reset sets a zero linger time before closesocket.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "tests/web/socket_extras.h"

namespace vq::test {

SocketId ConnectToLoopback(std::uint16_t port) {
  WSADATA data;
  // Winsock calls fail until WSAStartup has run, so it is called each time; if it fails, kNoSocket
  // is returned before any socket exists.
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return kNoSocket;
  const SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (client == INVALID_SOCKET) return kNoSocket;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    closesocket(client);
    return kNoSocket;
  }
  return static_cast<SocketId>(client);
}

void ResetSocket(SocketId socket) {
  const linger abortive{1, 0};  // a zero linger time makes closesocket send a reset
  // Winsock's setsockopt takes the option value as a const char pointer, hence the cast.
  setsockopt(static_cast<SOCKET>(socket), SOL_SOCKET, SO_LINGER,
             reinterpret_cast<const char*>(&abortive), sizeof abortive);
  closesocket(static_cast<SOCKET>(socket));
}

}  // namespace vq::test
