// Built with our skin library: the window is dressed in the skin the program applies.
#include "skin/skin_setup.h"
#include "ui/created_event.h"

namespace vq {

std::function<void()> ProgramCreatedEvent() {
  return [] { ApplySkin(kAppliedSkin); };
}

}  // namespace vq
