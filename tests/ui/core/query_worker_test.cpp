// RunQuery and QueryWorkers against a service on loopback, with a window that has no toolkit.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/answer_pages.h"
#include "tests/support/loopback_server.h"
#include "tests/support/query_counter.h"
#include "tests/ui/core/stand_in_window.h"
#include "ui/query_worker.h"

namespace vq::test {
namespace {

struct Shown {
  Text text, title;
};

// The boxes the workers showed. Shared with them, as a worker may outlive the test.
struct ShownBoxes {
  std::mutex mutex;
  std::vector<Shown> shown;
};

class QueryWorker : public ::testing::Test {
 protected:
  // Each call builds a new setup that points at the loopback service with a 5-second timeout.
  // inform holds boxes_ through a shared pointer, so a worker that outlives the fixture still
  // writes into live storage.
  MainWindowSetup WorkerSetup() {
    MainWindowSetup setup;
    setup.endpoint = Text(server_.Endpoint());
    setup.timeout_ms = 5000;
    setup.inform = [boxes = boxes_](const Text& text, const Text& title) {
      std::lock_guard lock(boxes->mutex);
      boxes->shown.push_back({text, title});
    };
    queries_.HookInto(setup);
    return setup;
  }
  // The tests read the window state right after Run, since RunQuery has finished when it returns.
  // Each run gets a new stop.
  void Run(const MainWindowSetup& setup) {
    ExchangeStop stop;
    RunQuery(*window_, setup, stop);
  }
  void Run() { Run(WorkerSetup()); }
  void Type(int province, const char* plate) {
    window_->OnWindowThread([&](WindowState& s) {
      s.selection = province;
      s.plate = Text(plate);
      return 0;
    });
  }
  WindowState State() {
    return window_->OnWindowThread([](WindowState& s) { return s; });
  }
  std::vector<Shown> Boxes() {
    std::lock_guard lock(boxes_->mutex);
    return boxes_->shown;
  }
  // Gives one named form field from the body of the request with the given zero-based number, as
  // the server received it.
  std::string Field(std::size_t request, std::string_view name) const {
    return FormField(server_.Bodies().at(request), name);
  }

  LoopbackServer server_{ByPlate};
  std::shared_ptr<StandInWindow> window_ = std::make_shared<StandInWindow>();
  std::shared_ptr<ShownBoxes> boxes_ = std::make_shared<ShownBoxes>();
  QueryCounter queries_;
};

// For each plate the service either names a count (A12343), names an empty count (E12345), or
// gives one of two answers that add nothing (R1, N1). A5 is sent to a port where nothing listens.
// Only the first two add a result line and a history row. Across all five cases exactly one box
// appears, the rate-limit notice.
TEST_F(QueryWorker, OutcomesReachTheLists) {
  struct Case {
    const char* plate;
    std::vector<Text> results;
    bool history;
    bool service = true;  // false: nothing listens where the form goes
  };
  const std::vector<Case> cases = {
      {"A12343", {"京A12343 共有 3 条违章"}, true},
      {"E12345", {"京E12345 共有  条违章"}, true},
      {"R1", {}, false},
      {"N1", {}, false},
      {"A5", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plate);
    // A fresh window for each case keeps earlier cases' rows out of the lists, while boxes are
    // collected across all cases.
    window_ = std::make_shared<StandInWindow>();
    Type(1, c.plate);
    MainWindowSetup setup = WorkerSetup();
    if (!c.service) {
      setup.endpoint = Text("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/");
    }
    Run(setup);
    const WindowState state = State();
    EXPECT_EQ(state.results, c.results);
    ASSERT_EQ(state.history.size(), c.history ? 1u : 0u);
    if (c.history) {
      EXPECT_EQ(state.history[0][0], Text("京"));
      EXPECT_EQ(state.history[0][1], Text(c.plate));
    }
  }
  const std::vector<Shown> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u) << "only the rate limit shows a box";
  EXPECT_EQ(boxes[0].text, Text("请于 30 秒之后再次查询！"));
  EXPECT_EQ(boxes[0].title, Text("提示"));
}

// Province 30 travels as the percent-encoded bytes of its item text. calls[0] and calls[2] show
// that the selection is read first and the plate third.
TEST_F(QueryWorker, TheFormCarriesTheProvinceAndPlateReadBeforeTheExchange) {
  Type(30, "A7");
  Run();
  ASSERT_EQ(server_.Bodies().size(), 1u);
  EXPECT_EQ(Field(0, "provice"), "%B4%A8");
  EXPECT_EQ(Field(0, "txtVehicleNo"), "A7");
  const std::vector<std::string> calls = window_->Calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "ProvinceSelection");
  EXPECT_EQ(calls[2], "PlateText");
}

// With no selection the query still goes out, and the province field is empty.
TEST_F(QueryWorker, NoSelectionSendsAnEmptyProvince) {
  Type(-1, "A7");
  Run();
  ASSERT_EQ(server_.Bodies().size(), 1u);
  EXPECT_EQ(Field(0, "provice"), "");
}

// The inputs change while the service holds the request, and Let then releases the answer. The
// result and the history row must name the province and plate read when the query started.
TEST_F(QueryWorker, TheResultNamesWhatWasQueriedWhenTheInputsChangeMeanwhile) {
  Type(1, "H12345");
  QueryWorkers workers(window_, WorkerSetup());
  workers.StartQuery();
  ASSERT_TRUE(server_.WaitForRequests(1));
  Type(30, "B67890");
  server_.Let("H12345");
  // Waits until the row has its plate, not only until the row exists.
  ASSERT_TRUE(window_->WaitFor(
      [](const WindowState& s) { return s.history.size() == 1 && !s.history[0][1].Empty(); }));
  const WindowState state = State();
  EXPECT_EQ(state.results, std::vector<Text>{Text("京H12345 共有 5 条违章")});
  EXPECT_EQ(state.history[0][0], Text("京"));
  EXPECT_EQ(state.history[0][1], Text("H12345"));
}

// The service holds H1 while A2 is answered at once, so A2's line comes first: the list follows
// the order of arrival, not the order of starting.
TEST_F(QueryWorker, OverlappingWorkersShowAnswersInTheOrderTheyArrive) {
  QueryWorkers workers(window_, WorkerSetup());
  Type(1, "H1");
  workers.StartQuery();
  ASSERT_TRUE(server_.WaitForRequests(1));
  Type(30, "A2");
  workers.StartQuery();
  ASSERT_TRUE(window_->WaitFor([](const WindowState& s) { return s.results.size() == 1; }));
  server_.Let("H1");
  ASSERT_TRUE(window_->WaitFor([](const WindowState& s) { return s.results.size() == 2; }));
  EXPECT_EQ(State().results,
            (std::vector<Text>{Text("川A2 共有 2 条违章"), Text("京H1 共有 1 条违章")}));
}

// Both requests are held when StopLast silences the second worker. WaitForEnded(2) shows that the
// silenced worker has finished, so its missing result is not just late.
TEST_F(QueryWorker, StopLastSilencesOnlyTheLastWorker) {
  QueryWorkers workers(window_, WorkerSetup());
  Type(1, "H1");
  workers.StartQuery();
  ASSERT_TRUE(server_.WaitForRequests(1));
  Type(1, "H2");
  workers.StartQuery();
  ASSERT_TRUE(server_.WaitForRequests(2));
  workers.StopLast();
  server_.Let("H2");
  server_.Let("H1");
  ASSERT_TRUE(queries_.WaitForEnded(2));
  EXPECT_EQ(State().results, std::vector<Text>{Text("京H1 共有 1 条违章")});
}

// MarkGone plays the user closing the window while a query waits, and the answer released after it
// must reach neither list.
TEST_F(QueryWorker, AClosedWindowReceivesNothing) {
  QueryWorkers workers(window_, WorkerSetup());
  Type(1, "H1");
  workers.StartQuery();
  ASSERT_TRUE(server_.WaitForRequests(1));
  window_->MarkGone();
  server_.Let("H1");
  ASSERT_TRUE(queries_.WaitForEnded(1));
  // A query that starts after the close reads the empty inputs and adds nothing either.
  Run();
  EXPECT_TRUE(State().results.empty());
  EXPECT_TRUE(State().history.empty());
}

// StopLast with no worker started must neither fail nor affect the next query.
TEST_F(QueryWorker, StopLastBeforeAnyQueryDoesNothing) {
  QueryWorkers workers(window_, WorkerSetup());
  workers.StopLast();
  Type(1, "A4");
  workers.StartQuery();
  ASSERT_TRUE(queries_.WaitForEnded(1));
  EXPECT_EQ(State().results, std::vector<Text>{Text("京A4 共有 4 条违章")});
}

}  // namespace
}  // namespace vq::test
