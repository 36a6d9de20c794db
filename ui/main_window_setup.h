// What a main window is created with, on both front ends; its query workers get the same.
#pragma once

#include <cstdint>
#include <functional>

#include "text/text.h"

namespace vq {

// Shows a modal information box (OK only, no icon, no owner window) and waits until the user
// closes it. Called on a worker thread; must leave the window usable meanwhile.
using InformationBox = std::function<void(const Text& text, const Text& title)>;

struct MainWindowSetup {
  std::function<void()> on_created;  // the created event: controls in place, window not yet shown
  Text endpoint;                     // where the form is posted
  std::int32_t timeout_ms = 18000;   // of each network step of a query
  InformationBox inform;             // the rate-limit box; empty: the front end's own
  // Run as a query worker is started (on the window's thread) and as it ends, whatever it showed
  // (on the worker's thread); empty: nothing. They let tests wait for the end of a query instead
  // of for a while.
  std::function<void()> on_query_started;
  std::function<void()> on_query_ended;
};

}  // namespace vq
