// Where the batch window's controls go: a pure function of the screen's DPI, the message font's
// measure and the client area, so that it is tested at every scale without a window.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "batch_window/batch_model.h"
#include "batch_window/batch_row.h"
#include "batch_window/batch_texts.h"
#include "batch_window/table_columns.h"
#include "text/text.h"

namespace vq::batch {

struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  [[nodiscard]] int Right() const { return left + width; }
  [[nodiscard]] int Bottom() const { return top + height; }
};

struct ClientSize {
  int width = 0;
  int height = 0;
};

// What the layout measures with: the DPI (96 at 100%) and the message font at it.
struct LayoutMeasure {
  int dpi = 96;
  int line_height = 0;                         // of one line of text, pixels
  std::function<int(const Text&)> text_width;  // of one line of GBK text, pixels
};

struct BatchLayout {
  std::array<Box, kActionCount> buttons;
  Box filter_label, filter;  // the filter box's closed height; its list drops below
  Box pause_label, pause, rate_wait_label, rate_wait, retries_label, retries;
  Box table, progress, status, summary;
  std::array<int, kColumnCount> column_widths{};
};

// `value` pixels at 96 DPI, at `dpi`.
[[nodiscard]] int Scaled(int value, int dpi);

// The smallest client area in which every control has its room.
[[nodiscard]] ClientSize SmallestClientSize(const LayoutMeasure& measure);
// The client area the window opens with.
[[nodiscard]] ClientSize FirstClientSize(const LayoutMeasure& measure);

// The controls in `client` (a smaller one is laid out as the smallest and clipped): the tool bar
// and the filter, the pacing boxes, the table taking what is left, the progress, the status line
// and the summary at the bottom.
[[nodiscard]] BatchLayout LayOutBatchWindow(const LayoutMeasure& measure, ClientSize client);

// The widths of a roster's columns (logical kColumnCount on): each as wide as its heading and
// the widest of its values in the rows' first hundred, within bounds.
[[nodiscard]] std::vector<int> RosterColumnWidths(const LayoutMeasure& measure,
                                                  const TableColumns& columns,
                                                  const BatchModel& rows);

}  // namespace vq::batch
