/*
 * Holds every row of the table and derives what the view shows. shown_ lists the row indices the
 * filter passes, sorted when a sort is chosen, and place_ maps each row back to its position
 * there, or -1. Reset, SortBy, Unsort and SetFilter rebuild both through Reshow. Apply and Refresh
 * change rows one at a time, taking each row out of the running tally before its change and adding
 * it back after. They then either rebuild the shown order or return the positions to redraw. The
 * free functions give each cell's text and the ordering Reshow sorts by.
 */
#include "batch_window/batch_model.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <tuple>

#include "batch_window/table_columns.h"
#include "list_engine/failure_cause.h"
#include "list_engine/local_time.h"
#include "list_engine/rounds.h"
#include "text/text_ops.h"

namespace vq::batch {
namespace {

// 2026-12-12T14:30:05+00:00 -> 2026-12-12 22:30:05 on a machine at +08:00. A time that cannot be
// read is shown as it stands.
std::string ShownTime(const std::string& iso) {
  const std::optional<std::int64_t> instant = list::SecondsOfIsoTime(iso);
  std::string shown = instant ? list::LocalIsoTime(static_cast<std::time_t>(*instant)) : iso;
  // The local form is cut to its first 19 characters, date and time of day without the offset, and
  // the 'T' becomes a space. So "YYYY-MM-DDTHH:MM:SS+08:00" shows as "YYYY-MM-DD HH:MM:SS". An
  // unreadable time of 11 characters or fewer is only cut.
  shown.resize(std::min<std::size_t>(shown.size(), 19));
  if (shown.size() > 10 && shown[10] == 'T') shown[10] = ' ';
  return shown;
}

// Times sort by the instant, after the rows never asked; a time that cannot be read comes last,
// by its text.
std::tuple<int, std::int64_t, std::string_view> TimeKey(const std::string& iso) {
  const std::optional<std::int64_t> instant = list::SecondsOfIsoTime(iso);
  // Rank 0 is an empty time, 1 a readable one, 2 an unreadable one. Readable times then compare by
  // instant, unreadable ones by their text. The key views the caller's string, so it must not
  // outlive it.
  const int rank = iso.empty() ? 0 : instant ? 1 : 2;
  return {rank, instant.value_or(0), iso};
}

Text StateCellText(const BatchRow& row) {
  Text state = StateText(row.state);
  if (row.state != RowState::kFailed) return state;
  // Only a failed row whose cause word CauseOfWord knows gets cause-specific text. An empty or
  // unknown word keeps the plain state text.
  const std::optional<list::NoAnswerCause> cause = list::CauseOfWord(row.reason);
  return cause ? FailedStateText(*cause) : state;
}

Text ChangeText(const BatchRow& row) {
  switch (row.change) {
    case Change::kNotChecked:
      return {};
    case Change::kFirst:
      return FirstCheckText();
    case Change::kSame:
      return SameCountText();
    case Change::kMore: {
      // Appended, not "+" + ...: i686 g++ 12 warns falsely (-Wrestrict) of that form.
      std::string more = "+";
      // A positive delta gets its sign added, so 3 shows "+3". For kFewer the delta is negative
      // and to_string writes the minus itself, so -2 shows "-2".
      more += std::to_string(row.delta);
      return Text(more);
    }
    case Change::kFewer:
      return Text(std::to_string(row.delta));
  }
  return {};
}

// Counts sort as numbers when they are (a page may show something else: those come after).
std::tuple<bool, std::int64_t, std::string_view> CountKey(const Text& count) {
  const std::string_view digits = count.View();
  std::int64_t value = 0;
  // The text counts as a number only when from_chars consumes all of it without error. "12" gives
  // {false, 12}. An empty count, "12" followed by other text, or a value too big for int64 gives
  // {true, 0}, so it sorts after every number, by its text.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  const bool number =
      !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
  return {!number, number ? value : 0, digits};
}

// The change sorts by how much more there is: fewer, same, more; then first checks, then none.
std::tuple<int, std::int64_t> ChangeKey(const BatchRow& row) {
  switch (row.change) {
    case Change::kFewer:
    case Change::kMore:
      // Fewer, same and more share rank 0 and order by delta, with same counting as 0. So deltas
      // -2, 0 and +3 sort in that order, and first checks and unchecked rows follow.
      return {0, row.delta};
    case Change::kSame:
      return {0, 0};
    case Change::kFirst:
      return {1, 0};
    case Change::kNotChecked:
      return {2, 0};
  }
  return {2, 0};
}

}  // namespace

Text CellText(const BatchRow& row, Column column) {
  switch (column) {
    case Column::kPlate:
      return row.plate;
    case Column::kState:
      return StateCellText(row);
    case Column::kCount:
      return row.count;
    case Column::kChange:
      return ChangeText(row);
    case Column::kAskedAt:
      return Text(ShownTime(row.asked_at));
    case Column::kPrevious:
      // A known previous check shows its count and the first 10 characters of its shown time, the
      // date, as "5 (YYYY-MM-DD)". An unknown one shows an empty cell.
      if (!row.previous.known) return {};
      return TextJoin(
          {row.previous.count, " (", Text(ShownTime(row.previous.asked_at).substr(0, 10)), ")"});
  }
  return {};
}

bool FilterShows(Filter filter, const BatchRow& row) {
  switch (filter) {
    case Filter::kAll:
      return true;
    case Filter::kChanged:
      // A count that rose or fell passes; same counts and first checks are hidden.
      return row.change == Change::kMore || row.change == Change::kFewer;
    case Filter::kFailed:
      return row.state == RowState::kFailed;
  }
  return true;
}

bool SortsBefore(const BatchRow& a, const BatchRow& b, Column column) {
  const auto tie = [&](auto key_a, auto key_b) {
    // Each key is paired with the row's list order, so rows equal on the column fall back to list
    // order.
    return std::tie(key_a, a.order) < std::tie(key_b, b.order);
  };
  switch (column) {
    case Column::kPlate:
      return tie(a.plate.View(), b.plate.View());
    case Column::kState:
      return tie(static_cast<int>(a.state), static_cast<int>(b.state));
    case Column::kCount:
      return tie(CountKey(a.count), CountKey(b.count));
    case Column::kChange:
      return tie(ChangeKey(a), ChangeKey(b));
    case Column::kAskedAt:
      return tie(TimeKey(a.asked_at), TimeKey(b.asked_at));
    case Column::kPrevious:
      // Rows with a known previous check come first, ordered by its count as in the count column;
      // unknown ones follow.
      return tie(std::make_tuple(!a.previous.known, CountKey(a.previous.count)),
                 std::make_tuple(!b.previous.known, CountKey(b.previous.count)));
  }
  return a.order < b.order;
}

bool SortsBefore(const BatchRow& a, const BatchRow& b, int logical_column) {
  // Values from 0 below kColumnCount are the table's own columns. Any other value is compared
  // through RosterValue, again tied by list order.
  if (logical_column >= 0 && logical_column < kColumnCount) {
    return SortsBefore(a, b, static_cast<Column>(logical_column));
  }
  return std::make_tuple(RosterValue(a, logical_column), a.order) <
         std::make_tuple(RosterValue(b, logical_column), b.order);
}

void BatchModel::Reset(std::vector<BatchRow> rows) {
  // The tally is recounted from scratch over the new rows. The filter and sort chosen before stay,
  // and Reshow applies them.
  rows_ = std::move(rows);
  tally_ = RowTally{};
  tally_.total = static_cast<std::int64_t>(rows_.size());
  for (const BatchRow& row : rows_) Count(row, 1);
  Reshow();
}

std::optional<std::size_t> BatchModel::PlaceOf(std::size_t row) const {
  // A row index past the end and a row marked -1 (hidden by the filter) both give nothing.
  if (row >= place_.size() || place_[row] < 0) return std::nullopt;
  return static_cast<std::size_t>(place_[row]);
}

void BatchModel::SortBy(int logical_column, bool ascending) {
  sort_column_ = logical_column;
  ascending_ = ascending;
  sorted_ = true;
  Reshow();
}

void BatchModel::Unsort() {
  sorted_ = false;
  Reshow();
}

void BatchModel::SetFilter(Filter filter) {
  filter_ = filter;
  Reshow();
}

void BatchModel::Count(const BatchRow& row, int sign) {
  // Called with -1 before a row changes and +1 after, so the tally follows each change without a
  // full recount. done counts found and failed rows, so it always equals found plus failed.
  if (row.state == RowState::kDone) tally_.found += sign;
  if (row.state == RowState::kFailed) tally_.failed += sign;
  if (row.state == RowState::kDone || row.state == RowState::kFailed) tally_.done += sign;
  if (row.change == Change::kMore) tally_.more += sign;
}

bool BatchModel::Apply(const std::vector<RowUpdate>& updates,
                       std::vector<std::size_t>& changed_places) {
  changed_places.clear();
  bool reshow = false;
  for (const RowUpdate& update : updates) {
    // Such an update is skipped: the tally and the view stay as they were.
    if (update.row >= rows_.size()) continue;
    BatchRow& row = rows_[update.row];
    // Filter membership is taken before the change, so Changed can tell whether the row appears or
    // disappears.
    const bool shown_before = FilterShows(filter_, row);
    Count(row, -1);
    row.state = update.state;
    // Only a finished check replaces the outcome fields. Asking, rate waiting or waiting again
    // changes the state alone and keeps the last count, time and change. A failed check sets the
    // change to kNotChecked but still takes the update's previous check and delta.
    if (update.state == RowState::kDone || update.state == RowState::kFailed) {
      row.count = update.count;
      row.asked_at = update.asked_at;
      row.previous = update.facts.previous;
      row.change = update.state == RowState::kDone ? update.facts.change : Change::kNotChecked;
      row.delta = update.facts.delta;
      row.reason = update.reason;
    }
    Count(row, 1);
    Changed(update.row, shown_before, reshow, changed_places);
  }
  return Finish(reshow, changed_places);
}

bool BatchModel::Refresh(std::vector<BatchRow> fresh, std::vector<std::size_t>& changed_places) {
  changed_places.clear();
  bool reshow = false;
  // Rows are paired by index up to the shorter of the two lists. Equal rows are skipped, so they
  // cause no redraw.
  for (std::size_t i = 0; i < rows_.size() && i < fresh.size(); ++i) {
    BatchRow& row = rows_[i];
    if (row == fresh[i]) continue;
    const bool shown_before = FilterShows(filter_, row);
    Count(row, -1);
    row = std::move(fresh[i]);
    Count(row, 1);
    Changed(i, shown_before, reshow, changed_places);
  }
  return Finish(reshow, changed_places);
}

void BatchModel::Changed(std::size_t row, bool shown_before, bool& reshow,
                         std::vector<std::size_t>& changed_places) const {
  // A full rebuild is needed when a row enters or leaves the filter, or on any change while sorted
  // by a column a check can alter. Otherwise a shown row's place is recorded for redrawing, and a
  // hidden row that stays hidden needs nothing.
  if (shown_before != FilterShows(filter_, rows_[row]) || (sorted_ && SortMayChange())) {
    reshow = true;
  } else if (const auto place = PlaceOf(row)) {
    changed_places.push_back(*place);
  }
}

bool BatchModel::Finish(bool reshow, std::vector<std::size_t>& changed_places) {
  if (reshow) {
    // After Reshow, the places gathered earlier no longer match the shown order. They are dropped,
    // and the true return tells the caller to reset the view.
    changed_places.clear();
    Reshow();
  }
  return reshow;
}

// The plate and a roster's columns stay as the list has them; the rest change with each check.
bool BatchModel::SortMayChange() const {
  // True for the state, count, change, asked-at and previous columns. The plate (0) and roster
  // columns (kColumnCount and above) do not move on a check.
  return sort_column_ > static_cast<int>(Column::kPlate) && sort_column_ < kColumnCount;
}

bool BatchModel::UpdatesMayReorder() const {
  // Any filter but kAll may hide or show a row after an update, even when no sort is chosen.
  return filter_ != Filter::kAll || (sorted_ && SortMayChange());
}

bool BatchModel::SettleUnfinished(std::vector<std::size_t>& changed_places) {
  std::vector<RowUpdate> updates;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const RowState state = rows_[i].state;
    // A default RowUpdate carries kWaiting, which is neither done nor failed. So Apply only sets
    // these rows back to waiting, and they keep their earlier outcome.
    if (state == RowState::kAsking || state == RowState::kRateWait) {
      RowUpdate update;
      update.row = i;
      updates.push_back(update);
    }
  }
  return Apply(updates, changed_places);
}

void BatchModel::Reshow() {
  shown_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // shown_ is built in list order from the rows the filter passes; sorting then reorders only
    // those.
    if (FilterShows(filter_, rows_[i])) shown_.push_back(i);
  }
  if (sorted_) {
    std::sort(shown_.begin(), shown_.end(), [this](std::size_t a, std::size_t b) {
      // Descending swaps the arguments, so rows equal on the column also come in reverse list
      // order.
      return ascending_ ? SortsBefore(rows_[a], rows_[b], sort_column_)
                        : SortsBefore(rows_[b], rows_[a], sort_column_);
    });
  }
  // place_ is the inverse of shown_. With rows 0 to 3, row 1 hidden and shown_ = {3, 0, 2}, place_
  // becomes {1, -1, 2, 0}.
  place_.assign(rows_.size(), -1);
  for (std::size_t place = 0; place < shown_.size(); ++place) {
    place_[shown_[place]] = static_cast<std::int64_t>(place);
  }
}

}  // namespace vq::batch
