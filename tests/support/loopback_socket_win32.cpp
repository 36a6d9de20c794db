/*
 * The Winsock side of the loopback sockets, where each SocketId holds a SOCKET handle. Winsock
 * must be started before the first socket is made, so ListenOnLoopback and ConnectToLoopback call
 * StartWinsockOnce first. Every other call works on a socket one of those two returned or one
 * AcceptClient took from them.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "tests/support/loopback_socket.h"

namespace vq::test {
namespace {
SOCKET Native(SocketId socket) {
  return static_cast<SOCKET>(socket);
}

void StartWinsockOnce() {
  // A function-local static is initialised once even when several threads arrive together, so
  // WSAStartup for version 2.2 runs a single time.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  // The result is kept only to make the initialiser run; the cast silences the unused-variable
  // warning.
  static_cast<void>(started);
}

// 127.0.0.1:`port`.
sockaddr_in LoopbackAddress(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}
}  // namespace

SocketId ListenOnLoopback(std::uint16_t& port) {
  StartWinsockOnce();
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return kNoSocket;
  sockaddr_in address = LoopbackAddress(port);
  // Winsock takes the address length as an int where POSIX uses socklen_t.
  int size = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    closesocket(listener);
    return kNoSocket;
  }
  // ntohs turns the port back to host order; it is the system's choice when `port` came in as 0.
  port = ntohs(address.sin_port);
  return static_cast<SocketId>(listener);
}

bool WaitReadable(SocketId socket, int wait_ms) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(Native(socket), &readable);
  // The milliseconds are split into seconds and microseconds: a wait_ms of 2500 gives 2 s and
  // 500000 µs.
  timeval wait{wait_ms / 1000, (wait_ms % 1000) * 1000};
  // Winsock ignores select's first argument; 0 means the time ran out and SOCKET_ERROR a failure,
  // so both give false.
  return select(0, &readable, nullptr, nullptr, &wait) > 0;
}

SocketId AcceptClient(SocketId listener) {
  const SOCKET client = accept(Native(listener), nullptr, nullptr);
  return client == INVALID_SOCKET ? kNoSocket : static_cast<SocketId>(client);
}

int ReceiveSome(SocketId socket, char* buffer, int size) {
  // recv returns SOCKET_ERROR (-1) on failure, which matches the header's "< 0 on failure".
  return recv(Native(socket), buffer, size, 0);
}

int SendSome(SocketId socket, std::string_view bytes) {
  // The size is narrowed to int for Winsock's send; Windows has no SIGPIPE, so no flag is needed.
  return send(Native(socket), bytes.data(), static_cast<int>(bytes.size()), 0);
}

void EndSending(SocketId socket) {
  // SD_SEND ends only the sending side, so the peer reads its end.
  shutdown(Native(socket), SD_SEND);
}

void CloseSocket(SocketId socket) {
  EndSending(socket);
  closesocket(Native(socket));
}

SocketId ConnectToLoopback(std::uint16_t port) {
  StartWinsockOnce();
  const SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (client == INVALID_SOCKET) return kNoSocket;
  sockaddr_in address = LoopbackAddress(port);
  // On a refused connection the socket is closed and kNoSocket returned.
  if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    closesocket(client);
    return kNoSocket;
  }
  return static_cast<SocketId>(client);
}

void ResetSocket(SocketId socket) {
  const linger abortive{1, 0};  // a zero linger time makes closesocket send a reset
  setsockopt(static_cast<SOCKET>(socket), SOL_SOCKET, SO_LINGER,
             reinterpret_cast<const char*>(&abortive), sizeof abortive);
  closesocket(static_cast<SOCKET>(socket));
}

}  // namespace vq::test
