// The window's layout at 100% and 150%, measured in the system's message font at each: every
// control inside the window, none over another, every text with its room.
#include "batch_window/win32/batch_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "batch_window/win32/message_font.h"
#include "tests/batch_window/win32/batch_window_driver.h"
#include "tests/support/utf8.h"

namespace vq::test {
namespace {

using batch::Action;
using batch::BatchLayout;
using batch::Box;
using batch::ClientSize;

// Pairs a control's box with a name that is streamed into a failed expectation, so the message
// says which control broke the rule.
struct Named {
  const char* name;
  Box box;
};

// Collects every box the layout places, buttons first and then each other control, so that one
// loop can check every box and every pair of boxes. All buttons share the name "button", so a
// failure among them does not say which one.
std::vector<Named> Boxes(const BatchLayout& l) {
  std::vector<Named> boxes;
  for (std::size_t i = 0; i < l.buttons.size(); ++i) boxes.push_back({"button", l.buttons[i]});
  for (const Named& n :
       {Named{"filter label", l.filter_label}, Named{"filter", l.filter},
        Named{"pause label", l.pause_label}, Named{"pause", l.pause},
        Named{"rate wait label", l.rate_wait_label}, Named{"rate wait", l.rate_wait},
        Named{"retries label", l.retries_label}, Named{"retries", l.retries},
        Named{"table", l.table}, Named{"progress", l.progress}, Named{"status", l.status},
        Named{"summary", l.summary}}) {
    boxes.push_back(n);
  }
  return boxes;
}

// Edges are treated as half-open, so boxes that only touch do not overlap. For example, a box at
// left 0 and width 10 has Right() 10; a box at left 10 gives 10 < 10, which is false, so there is
// no overlap.
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

// The parameter is the DPI that the font, the measurements and the scaled sizes are built for.
class Layout : public ::testing::TestWithParam<int> {};

TEST_P(Layout, EveryControlHasItsOwnRoomAndEveryTextFits) {
  const int dpi = GetParam();
  const auto font = batch::MessageFont(dpi);
  ASSERT_NE(font, nullptr);
  const batch::LayoutMeasure measure = batch::MeasureIn(font.get(), dpi);
  ASSERT_GT(measure.line_height, 0);
  // The same rules must hold at both the smallest client size and the size the window opens at.
  for (const ClientSize client :
       {batch::SmallestClientSize(measure), batch::FirstClientSize(measure)}) {
    SCOPED_TRACE(client.width);
    const BatchLayout l = batch::LayOutBatchWindow(measure, client);
    const std::vector<Named> boxes = Boxes(l);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const Box& b = boxes[i].box;
      EXPECT_GT(b.width, 0) << boxes[i].name;
      EXPECT_GT(b.height, 0) << boxes[i].name;
      EXPECT_GE(b.left, 0) << boxes[i].name;
      EXPECT_GE(b.top, 0) << boxes[i].name;
      EXPECT_LE(b.Right(), client.width) << boxes[i].name;
      EXPECT_LE(b.Bottom(), client.height) << boxes[i].name;
      // Starting j at i + 1 checks each pair once and never checks a box against itself.
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        EXPECT_FALSE(Overlap(b, boxes[j].box)) << boxes[i].name << " / " << boxes[j].name;
      }
    }
    for (int i = 0; i < batch::kActionCount; ++i) {
      const auto action = static_cast<Action>(i);
      const Box& button = l.buttons[static_cast<std::size_t>(i)];
      // Room for the text, and for the button's frame and focus rectangle around it.
      EXPECT_GE(button.width,
                measure.text_width(batch::ActionText(action)) + batch::Scaled(8, dpi));
      EXPECT_GE(button.height, measure.line_height + batch::Scaled(6, dpi));
    }
    // The pause button must also fit GoOnText with the same margin, so its width holds whichever
    // of the two texts it shows.
    EXPECT_GE(l.buttons[static_cast<std::size_t>(Action::kPause)].width,
              measure.text_width(batch::GoOnText()) + batch::Scaled(8, dpi));
    EXPECT_GE(l.filter_label.width, measure.text_width(batch::FilterLabel()));
    EXPECT_GE(l.pause_label.width, measure.text_width(batch::PauseLabel()));
    EXPECT_GE(l.rate_wait_label.width, measure.text_width(batch::RateWaitLabel()));
    EXPECT_GE(l.retries_label.width, measure.text_width(batch::RetriesLabel()));
    // The filter box's width must hold the text of every filter, not just the first one.
    for (int i = 0; i < batch::kFilterCount; ++i) {
      EXPECT_GE(l.filter.width,
                measure.text_width(batch::FilterText(static_cast<batch::Filter>(i))));
    }
    // The summary needs room for at least three lines in the measured font.
    EXPECT_GE(l.summary.height, 3 * measure.line_height);
    EXPECT_GE(l.status.height, measure.line_height);
    EXPECT_GE(l.table.height, batch::Scaled(120, dpi));
  }
}

// 96 DPI is 100% scale and 144 DPI is 150%.
INSTANTIATE_TEST_SUITE_P(At100And150Percent, Layout, ::testing::Values(96, 144));

TEST(Layout, GrowsWithTheScale) {
  const auto small_font = batch::MessageFont(96);
  const auto large_font = batch::MessageFont(144);
  const ClientSize small = batch::FirstClientSize(batch::MeasureIn(small_font.get(), 96));
  const ClientSize large = batch::FirstClientSize(batch::MeasureIn(large_font.get(), 144));
  // Integer division and a slack of 2 allow for rounding in scaled sizes. For example, a small
  // width of 600 requires a large width of at least 898.
  EXPECT_GE(large.width, small.width * 3 / 2 - 2);
  EXPECT_GE(large.height, small.height * 3 / 2 - 2);
}

// Each roster column's width comes from its heading and its values. The first column must fit its
// longest value. The second column has only an empty value, so it must fit just its heading and
// stay narrower than the first. The third column is capped at 300 scaled pixels rather than
// growing to fit the 400-character remark.
TEST_P(Layout, ARostersColumnsFitTheirHeadingAndValuesWithinBounds) {
  const int dpi = GetParam();
  const auto font = batch::MessageFont(dpi);
  const batch::LayoutMeasure measure = batch::MeasureIn(font.get(), dpi);
  const Text heading = Gbk(u8"部门");
  const Text long_name = Gbk(u8"第一运输分公司车辆管理部");
  const Text remark(std::string(400, 'x'));
  std::vector<batch::BatchRow> rows(2);
  rows[0].roster_values = {Gbk(u8"运输"), Text(), remark};
  // This row has fewer values than there are columns, so its missing cells must not break the
  // width calculation.
  rows[1].roster_values = {long_name};
  batch::BatchModel model;
  model.Reset(rows);
  const batch::TableColumns columns({heading, Gbk(u8"司机"), Gbk(u8"备注")});
  const std::vector<int> widths = batch::RosterColumnWidths(measure, columns, model);
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_GT(widths[0], measure.text_width(long_name));
  EXPECT_GT(widths[1], measure.text_width(Gbk(u8"司机")));
  EXPECT_LT(widths[1], widths[0]);
  EXPECT_LT(widths[2], measure.text_width(remark));  // a long remark is cut
  EXPECT_EQ(widths[2], batch::Scaled(300, dpi));
}

TEST(Layout, TheWindowOpensWithItsControlsWhereTheLayoutPutsThem) {
  auto window = OpenWin32BatchWindow({"violation-query-batch"});
  ASSERT_NE(window, nullptr);
  const batch::BatchControls& c = window->Controls();
  RECT client{};
  GetClientRect(c.window, &client);
  RECT table{};
  GetWindowRect(c.table, &table);
  // The window rectangle is in screen coordinates. It is mapped as its two corner points into the
  // window's client coordinates so it can be compared with the client rectangle.
  MapWindowPoints(nullptr, c.window, reinterpret_cast<POINT*>(&table), 2);
  RECT summary{};
  GetWindowRect(c.summary, &summary);
  MapWindowPoints(nullptr, c.window, reinterpret_cast<POINT*>(&summary), 2);
  // The table takes more than a third of the client height, the summary ends inside the client
  // area, and the table ends above the summary's top.
  EXPECT_GT(table.bottom - table.top, (client.bottom - client.top) / 3);
  EXPECT_LE(summary.bottom, client.bottom);
  EXPECT_LT(table.bottom, summary.top);
}

}  // namespace
}  // namespace vq::test
