// Built without the skin library: the window keeps the platform's own look.
#include "ui/created_event.h"

namespace vq {

std::function<void()> ProgramCreatedEvent() {
  return {};
}

}  // namespace vq
