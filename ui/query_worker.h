// The query worker: one thread per click of the query button, and their lifetime.
#pragma once

#include <memory>

#include "ui/main_window_ops.h"
#include "ui/main_window_setup.h"
#include "web/exchange_stop.h"
#include "web/fetch_page.h"

namespace vq {

// One whole query: read the inputs, post the form, read the answer, show the outcome. Blocks the
// calling (worker) thread for the exchange. Nothing reaches the window once `stop` is stopped.
// `setup.inform` must not be empty.
void RunQuery(MainWindowOps& window, const MainWindowSetup& setup, ExchangeStop& stop);

// The worker handle of the main window. Lives on the window's thread and is used only there.
class QueryWorkers {
 public:
  // `window` outlives the window: it does nothing once the window is gone. `setup.inform` must not
  // be empty.
  QueryWorkers(std::shared_ptr<MainWindowOps> window, MainWindowSetup setup);

  // The button's click: starts a worker and returns at once. A worker that cannot be started
  // leaves the handle empty.
  void StartQuery();

  // The teardown: the last started worker's exchange ends at once and none of its results is
  // shown. Never waits for the worker. Earlier workers go on, and find the window gone.
  void StopLast();

 private:
  std::shared_ptr<MainWindowOps> window_;
  MainWindowSetup setup_;
  std::shared_ptr<ExchangeStop> last_;
};

}  // namespace vq
