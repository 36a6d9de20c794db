// Answers whose count is as long as a page can hold: the window's thread keeps running. The longest
// pause between its timer ticks is printed as a figure; the test checks what the lines show.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <string>

#include "tests/support/answer_pages.h"
#include "tests/support/loopback_server.h"
#include "tests/ui/qt/window_test_support.h"
#include "web/page_buffer.h"

namespace vq::test {
namespace {

TEST(LongCount, FiftyQueriesWithAPageLongCountKeepTheWindowRunning) {
  constexpr int kQueries = 50;
  // A count that fills the page to just under its bound, so that it is read whole.
  const std::string count(kPageByteLimit - 1024, '9');
  LoopbackServer server(
      [&count](const std::string&) { return Answer{HttpReply(FoundPage(count))}; });
  std::unique_ptr<MainWindow> window = OpenWindow(TestWindowSetup(server.Endpoint()));
  window->ProvinceCombo()->setCurrentIndex(1);
  window->PlateEdit()->setText("A1");

  QElapsedTimer clock;
  qint64 last_tick = 0;
  qint64 longest_pause = 0;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest_pause = std::max(longest_pause, now - last_tick);
    last_tick = now;
  });
  clock.start();
  ticks.start(1);
  for (int i = 0; i < kQueries; ++i) QTest::mouseClick(window->QueryButton(), Qt::LeftButton);
  ASSERT_TRUE(RunUntil([&] { return window->Results()->topLevelItemCount() == kQueries; }, 60000));
  // Every row painted once more, as a repaint of the list would.
  window->Results()->viewport()->repaint();
  ticks.stop();
  const QString expected = Shown(u8"京A1 共有 ") + QString(24, '9') + Shown(u8"… 条违章");
  for (int i = 0; i < kQueries; ++i) {
    EXPECT_EQ(window->Results()->topLevelItem(i)->text(0), expected);
  }
  std::printf("%d queries with a %zu-byte count: longest pause of the window's thread %lld ms\n",
              kQueries, count.size(), static_cast<long long>(longest_pause));
}

}  // namespace
}  // namespace vq::test
