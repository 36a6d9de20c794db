// What a run tells the batch window. Each front end implements this over its window.
//
// Threads: the run's worker calls; nothing waits. A call posts the work to the window's thread
// and returns at once. Once the window is gone (its teardown has begun), every call does
// nothing; the implementation checks that on the window's thread too, so a call already on its
// way when the window goes touches nothing.
#pragma once

namespace vq::batch {

class BatchWindowOps {
 public:
  virtual ~BatchWindowOps() = default;

  // Row updates, and at last the run's end, wait in the run's queue (RunController::
  // TakeUpdates). Called when the queue turns from empty to not empty, so one call may bring many
  // updates: the window takes them all at once, which keeps a fast run cheap for the window.
  virtual void UpdatesWaiting() = 0;
};

}  // namespace vq::batch
