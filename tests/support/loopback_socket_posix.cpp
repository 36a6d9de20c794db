#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/loopback_socket.h"

namespace vq::test {
namespace {
int Native(SocketId socket) {
  return static_cast<int>(socket);
}

// 127.0.0.1:`port`.
sockaddr_in LoopbackAddress(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // htonl and htons put the address and port in network byte order; a port of 0 stays 0, which
  // asks bind for any free port.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}
}  // namespace

SocketId ListenOnLoopback(std::uint16_t& port) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) return kNoSocket;
  const int reuse = 1;
  // SO_REUSEADDR lets a test bind a numbered port again while an earlier connection on it is still
  // closing; its result is ignored, since failing only loses that.
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address = LoopbackAddress(port);
  socklen_t size = sizeof address;
  // getsockname after bind reads back the port the system chose when `port` was 0; whichever step
  // fails, the descriptor is closed before returning kNoSocket.
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(listener);
    return kNoSocket;
  }
  port = ntohs(address.sin_port);
  return static_cast<SocketId>(listener);
}

bool WaitReadable(SocketId socket, int wait_ms) {
  pollfd watched{Native(socket), POLLIN, 0};
  // poll returns 0 on time-out and -1 on error, both false here; a negative wait_ms makes poll
  // wait with no limit.
  return poll(&watched, 1, wait_ms) > 0;
}

SocketId AcceptClient(SocketId listener) {
  const int client = accept(Native(listener), nullptr, nullptr);
  return client < 0 ? kNoSocket : static_cast<SocketId>(client);
}

int ReceiveSome(SocketId socket, char* buffer, int size) {
  return static_cast<int>(recv(Native(socket), buffer, static_cast<std::size_t>(size), 0));
}

int SendSome(SocketId socket, std::string_view bytes) {
  // MSG_NOSIGNAL makes a send to a peer that has gone fail with an error instead of raising
  // SIGPIPE, which would end the test program.
  return static_cast<int>(send(Native(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL));
}

void EndSending(SocketId socket) {
  // SHUT_WR only: the peer reads its end while this side can still receive.
  shutdown(Native(socket), SHUT_WR);
}

void CloseSocket(SocketId socket) {
  EndSending(socket);
  close(Native(socket));
}

SocketId ConnectToLoopback(std::uint16_t port) {
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  if (client < 0) return kNoSocket;
  sockaddr_in address = LoopbackAddress(port);
  // Refused when nothing listens on the port; the socket is closed so no descriptor leaks.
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
