// The workbook's table of cell texts: each text stored once, cells refer to it by index.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vq::workbook::writing {

class SharedStrings {
 public:
  // The index of `clean_text` (as CleanText leaves it), added at its first use.
  [[nodiscard]] std::size_t Add(const std::string& clean_text);
  // xl/sharedStrings.xml.
  [[nodiscard]] std::string Xml() const;

 private:
  std::deque<std::string> texts_;  // a deque keeps the views in index_ valid as it grows
  std::unordered_map<std::string_view, std::size_t> index_;
  std::size_t uses_ = 0;
};

}  // namespace vq::workbook::writing
