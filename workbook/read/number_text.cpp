/*
 * Renders numbers as the General format does, and parses cell values. GeneralNumberText prints
 * whole numbers below 1e15 as integers. Otherwise, ToScientific rounds to 15 significant digits
 * and splits the digits from the exponent. PlainText or ExponentText then lays them out, depending
 * on whether the exponent lies between -9 and 14.
 */
#include "workbook/read/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vq::workbook {

namespace {

constexpr int kSignificantDigits = 15;
constexpr double kLargestWhole = 1e15;      // whole numbers below this show every digit
constexpr int kSmallestPlainExponent = -9;  // 0.000000001 still shows without an exponent

// Digits d.ddd…e±x: the digits without trailing zeros and the decimal exponent.
struct Scientific {
  std::string digits;
  int exponent = 0;
};

Scientific ToScientific(double magnitude) {
  std::array<char, 64> buffer{};
  // Fourteen digits after the point plus the leading one make 15 significant digits; 0.1 + 0.2
  // comes out as "3.00000000000000e-01", so its stored error vanishes.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  const std::size_t e = text.find('e');
  Scientific out;
  out.digits.push_back(text[0]);
  if (text.size() > 2 && text[1] == '.') out.digits.append(text.substr(2, e - 2));
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  std::string_view exponent = text.substr(e + 1);
  if (exponent.starts_with('+')) exponent.remove_prefix(1);
  // The exponent text is like "-01" or "20"; a leading '+' was removed because from_chars does not
  // accept it.
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), out.exponent);
  return out;
}

std::string PlainText(const Scientific& number) {
  const int count = static_cast<int>(number.digits.size());
  if (number.exponent < 0) {
    // A negative exponent puts zeros after the point: digits "3" with exponent -1 give "0.3", and
    // with exponent -3 give "0.003".
    return "0." + std::string(static_cast<std::size_t>(-number.exponent - 1), '0') + number.digits;
  }
  if (number.exponent + 1 >= count) {
    // No fractional part: digits "15" with exponent 3 give "1500".
    return number.digits + std::string(static_cast<std::size_t>(number.exponent + 1 - count), '0');
  }
  const auto point = static_cast<std::size_t>(number.exponent) + 1;
  // Digits "123456" with exponent 2 put the point after three digits: "123.456".
  return number.digits.substr(0, point) + "." + number.digits.substr(point);
}

// As Excel writes an exponent: 1.5E+20, 1E-10.
std::string ExponentText(const Scientific& number) {
  std::string out = number.digits.substr(0, 1);
  if (number.digits.size() > 1) out += "." + number.digits.substr(1);
  out += number.exponent < 0 ? "E-" : "E+";
  const int magnitude = std::abs(number.exponent);
  // The exponent always has at least two digits, so 5 becomes "E+05".
  if (magnitude < 10) out.push_back('0');
  out += std::to_string(magnitude);
  return out;
}

}  // namespace

std::string GeneralNumberText(double value) {
  // -0.0 compares equal to 0, so it also shows as "0".
  if (value == 0) return "0";
  const std::string sign = value < 0 ? "-" : "";
  const double magnitude = std::fabs(value);
  // Integers below 1e15 fit an int64 exactly; 1e15 itself goes on to ToScientific and gives
  // "1E+15".
  if (magnitude < kLargestWhole && magnitude == std::floor(magnitude)) {
    return sign + std::to_string(static_cast<std::int64_t>(magnitude));
  }
  const Scientific number = ToScientific(magnitude);
  // For example, 1e-10 has exponent -10 and gives "1E-10", while 1.5e20 gives "1.5E+20".
  const bool plain =
      number.exponent >= kSmallestPlainExponent && number.exponent < kSignificantDigits;
  return sign + (plain ? PlainText(number) : ExponentText(number));
}

std::optional<double> ParseCellNumber(std::string_view text) {
  // A leading '+' is stripped because from_chars rejects it; from_chars accepts '-' on its own.
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Rejects empty text, trailing characters such as "12abc", out-of-range values such as "1e400",
  // and text that parses as infinity or NaN.
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace vq::workbook
