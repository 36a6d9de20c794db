/*
 * Computes the batch window's control rectangles and column widths from a measure of DPI, line
 * height and text width. Measure turns the 96-DPI constants and the measured texts into pixel
 * sizes. SmallestClientSize, FirstClientSize and LayOutBatchWindow all build on it, so the tool
 * bar, the pacing row and the least table height decide the least client size. The layout places
 * the two top rows from the top left and the summary, status and progress from the bottom up, and
 * gives the table what is left between.
 */
#include "batch_window/win32/batch_layout.h"

#include <algorithm>

namespace vq::batch {
namespace {

// Sizes at 96 DPI.
constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kGroupGap = 16;  // between the buttons and the filter, between pacing boxes
constexpr int kLabelGap = 4;   // a label and its box
constexpr int kButtonPadding = 24;
constexpr int kSmallestButtonWidth = 75;
constexpr int kSmallestButtonHeight = 25;
constexpr int kDropArrowRoom = 36;  // the filter box's arrow and frame
constexpr int kNumberBoxWidth = 64;
constexpr int kProgressHeight = 18;
constexpr int kSummaryLines = 3;
constexpr int kSmallestTableHeight = 120;
constexpr int kFirstWidth = 900;
constexpr int kFirstHeight = 600;
constexpr int kColumnPadding = 24;
// One least width per own column, in Column order, at 96 DPI.
constexpr std::array<int, kColumnCount> kColumnWidths = {110, 80, 70, 70, 170, 220};
constexpr int kRosterColumnWidth = 70;      // the least a roster's column gets
constexpr int kWidestRosterColumn = 300;    // a long remark is cut, not the table widened
constexpr std::size_t kRowsMeasured = 100;  // enough to see a column's usual width

// A column `least` wide at 96 DPI, or as wide as `text` and its padding.
int ColumnWidth(const LayoutMeasure& measure, int least, const Text& text) {
  // Without text_width only the least width counts.
  const int width = measure.text_width ? measure.text_width(text) : 0;
  // At 144 DPI, a least width of 110 becomes 165. A 100-pixel text needs 100 + 36 = 136, so the
  // column gets 165.
  return std::max(Scaled(least, measure.dpi), width + Scaled(kColumnPadding, measure.dpi));
}

// The sizes that depend on the measure alone, the rows' widths among them.
struct Sizes {
  int margin, gap, group_gap, label_gap;
  int row_height;  // of the tool bar and the pacing row
  int box_height;  // of an edit box within its row
  std::array<int, kActionCount> button_widths;
  int filter_label_width, filter_width;
  int pause_label_width, rate_wait_label_width, retries_label_width, number_width;
  int tool_bar_width, pacing_width;
  int progress_height, status_height, summary_height, table_height;
};

Sizes Measure(const LayoutMeasure& m) {
  const auto s = [&](int value) { return Scaled(value, m.dpi); };
  const auto width = [&](const Text& text) { return m.text_width ? m.text_width(text) : 0; };
  Sizes z{};
  z.margin = s(kMargin);
  z.gap = s(kGap);
  z.group_gap = s(kGroupGap);
  z.label_gap = s(kLabelGap);
  // The row is at least the button height, or the line height plus 10 scaled.
  z.row_height = std::max(s(kSmallestButtonHeight), m.line_height + s(10));
  // An edit box is never taller than its row.
  z.box_height = std::min(z.row_height, m.line_height + s(8));
  z.tool_bar_width = 0;
  for (int i = 0; i < kActionCount; ++i) {
    const auto action = static_cast<Action>(i);
    int text = width(ActionText(action));
    // The pause button is sized for its GoOnText label as well, so it fits either label.
    if (action == Action::kPause) text = std::max(text, width(GoOnText()));
    z.button_widths[static_cast<std::size_t>(i)] =
        std::max(s(kSmallestButtonWidth), text + s(kButtonPadding));
    // The gap goes only between buttons, not before the first.
    z.tool_bar_width += z.button_widths[static_cast<std::size_t>(i)] + (i > 0 ? z.gap : 0);
  }
  int widest_filter = 0;
  for (int i = 0; i < kFilterCount; ++i) {
    widest_filter = std::max(widest_filter, width(FilterText(static_cast<Filter>(i))));
  }
  z.filter_label_width = width(FilterLabel()) + s(2);
  z.filter_width = widest_filter + s(kDropArrowRoom);
  z.tool_bar_width += z.group_gap + z.filter_label_width + z.label_gap + z.filter_width;

  z.pause_label_width = width(PauseLabel()) + s(2);
  z.rate_wait_label_width = width(RateWaitLabel()) + s(2);
  z.retries_label_width = width(RetriesLabel()) + s(2);
  z.number_width = std::max(s(kNumberBoxWidth), width("3600.0") + s(12));
  // Three labels, three label gaps with boxes, and two group gaps between the three groups. The
  // trailing group gap that place adds after the last box is not counted.
  z.pacing_width = z.pause_label_width + z.rate_wait_label_width + z.retries_label_width +
                   3 * (z.label_gap + z.number_width) + 2 * z.group_gap;

  z.progress_height = std::max(s(kProgressHeight), m.line_height);
  z.status_height = m.line_height + s(4);
  z.summary_height = kSummaryLines * m.line_height + s(8);
  z.table_height = s(kSmallestTableHeight);
  return z;
}

int TopPart(const Sizes& z) {
  // The margin, then two rows each followed by a gap: the table starts here.
  return z.margin + 2 * z.row_height + 2 * z.gap;
}

int BottomPart(const Sizes& z) {
  // The gaps above the progress, status and summary, plus the bottom margin.
  return z.progress_height + z.status_height + z.summary_height + 3 * z.gap + z.margin;
}

}  // namespace

int Scaled(int value, int dpi) {
  // Rounds to the nearest pixel: 6 at 120 DPI gives (720 + 48) / 96 = 8, and 75 at 144 DPI gives
  // 113.
  return (value * dpi + 48) / 96;
}

ClientSize SmallestClientSize(const LayoutMeasure& measure) {
  const Sizes z = Measure(measure);
  // The wider of the two top rows, plus both margins.
  return {std::max(z.tool_bar_width, z.pacing_width) + 2 * z.margin,
          TopPart(z) + z.table_height + BottomPart(z)};
}

ClientSize FirstClientSize(const LayoutMeasure& measure) {
  const ClientSize smallest = SmallestClientSize(measure);
  // 900 by 600 scaled, unless the least size is larger.
  return {std::max(smallest.width, Scaled(kFirstWidth, measure.dpi)),
          std::max(smallest.height, Scaled(kFirstHeight, measure.dpi))};
}

BatchLayout LayOutBatchWindow(const LayoutMeasure& measure, ClientSize client) {
  const Sizes z = Measure(measure);
  const ClientSize smallest = SmallestClientSize(measure);
  // A client smaller than the least size is laid out as the least size, so controls may run past
  // its edge.
  const int width = std::max(client.width, smallest.width);
  const int height = std::max(client.height, smallest.height);
  const int inner = width - 2 * z.margin;
  BatchLayout l;

  // The tool bar: the buttons from the left, the filter after them.
  int x = z.margin;
  int y = z.margin;
  for (std::size_t i = 0; i < l.buttons.size(); ++i) {
    l.buttons[i] = {x, y, z.button_widths[i], z.row_height};
    x += z.button_widths[i] + z.gap;
  }
  // The last button's gap is swapped for the group gap.
  x += z.group_gap - z.gap;
  l.filter_label = {x, y, z.filter_label_width, z.row_height};
  x += z.filter_label_width + z.label_gap;
  l.filter = {x, y, z.filter_width, z.row_height};

  // The pacing: three labelled boxes.
  y += z.row_height + z.gap;
  x = z.margin;
  // Centres the box in its row: a 25-pixel row with a 21-pixel box puts the box 2 pixels down.
  const int box_top = y + (z.row_height - z.box_height) / 2;
  const auto place = [&](Box& label, int label_width, Box& box) {
    label = {x, y, label_width, z.row_height};
    x += label_width + z.label_gap;
    box = {x, box_top, z.number_width, z.box_height};
    x += z.number_width + z.group_gap;
  };
  place(l.pause_label, z.pause_label_width, l.pause);
  place(l.rate_wait_label, z.rate_wait_label_width, l.rate_wait);
  place(l.retries_label, z.retries_label_width, l.retries);

  // From the bottom up: the summary, the status line, the progress; the table between.
  l.summary = {z.margin, height - z.margin - z.summary_height, inner, z.summary_height};
  // Each control sits a gap above the top of the one below it.
  l.status = {z.margin, l.summary.top - z.gap - z.status_height, inner, z.status_height};
  l.progress = {z.margin, l.status.top - z.gap - z.progress_height, inner, z.progress_height};
  const int table_top = TopPart(z);
  // This works out to height − TopPart − BottomPart, so at the least height the table gets exactly
  // its least height.
  l.table = {z.margin, table_top, inner, l.progress.top - z.gap - table_top};

  for (int i = 0; i < kColumnCount; ++i) {
    l.column_widths[static_cast<std::size_t>(i)] = ColumnWidth(
        measure, kColumnWidths[static_cast<std::size_t>(i)], ColumnTitle(static_cast<Column>(i)));
  }
  return l;
}

std::vector<int> RosterColumnWidths(const LayoutMeasure& measure, const TableColumns& columns,
                                    const BatchModel& rows) {
  std::vector<int> widths;
  for (int logical = kColumnCount; logical < columns.Count(); ++logical) {
    int width = ColumnWidth(measure, kRosterColumnWidth, columns.Title(logical));
    // Only the first 100 rows are measured.
    for (std::size_t row = 0; row < std::min(rows.RowCount(), kRowsMeasured); ++row) {
      width = std::max(width, ColumnWidth(measure, kRosterColumnWidth,
                                          TableColumns::Cell(rows.Row(row), logical)));
    }
    // The cap holds even when the heading alone is wider.
    widths.push_back(std::min(width, Scaled(kWidestRosterColumn, measure.dpi)));
  }
  return widths;
}

}  // namespace vq::batch
