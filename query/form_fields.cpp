/*
 * Decodes form-encoded text: FormFieldsInOrder splits the body at '&' and each pair at its first
 * '=', decoding both sides with FormDecoded, and FormFields folds that list into a map.
 */
#include "query/form_fields.h"

namespace vq {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string FormDecoded(std::string_view encoded) {
  std::string decoded;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const char c = encoded[i];
    if (c == '+') {
      decoded += ' ';
    } else if (c == '%' && i + 2 < encoded.size() && HexValue(encoded[i + 1]) >= 0 &&
               HexValue(encoded[i + 2]) >= 0) {
      // Two hex digits make one byte: "%4a" gives 0x4A, and the index then steps past both digits.
      decoded += static_cast<char>(HexValue(encoded[i + 1]) * 16 + HexValue(encoded[i + 2]));
      i += 2;
    } else {
      decoded += c;
    }
  }
  return decoded;
}

std::vector<std::pair<std::string, std::string>> FormFieldsInOrder(std::string_view body) {
  std::vector<std::pair<std::string, std::string>> fields;
  while (!body.empty()) {
    const std::size_t end = body.find('&');
    const std::string_view pair = body.substr(0, end);
    const std::size_t equals = pair.find('=');
    const std::string name = FormDecoded(pair.substr(0, equals));
    const std::string value =
        equals == std::string_view::npos ? std::string() : FormDecoded(pair.substr(equals + 1));
    fields.emplace_back(name, value);
    // A trailing '&' leaves an empty body and ends the loop, so "a&" gives one field, not two.
    if (end == std::string_view::npos) break;
    body.remove_prefix(end + 1);
  }
  return fields;
}

std::map<std::string, std::string> FormFields(std::string_view body) {
  std::map<std::string, std::string> fields;
  // emplace leaves an existing name alone, so its first value stays.
  for (auto& field : FormFieldsInOrder(body)) fields.emplace(std::move(field));
  return fields;
}

}  // namespace vq
