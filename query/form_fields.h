// Reading an application/x-www-form-urlencoded body back into its fields: what the stand-in
// service does with the body the program posts, and what the tests check it against. Not part of
// the program, which only encodes (query/form_value.h).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vq {

// "+" is a space and "%XX" (either case of hex digit) the byte XX; a "%" not followed by two
// hexadecimal digits stays as it is. Any thread.
[[nodiscard]] std::string FormDecoded(std::string_view encoded);

// Every field of the body in the order sent, name and value decoded to their raw bytes; a field
// without "=" has the empty value, and a name sent twice is there twice. Any thread.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> FormFieldsInOrder(
    std::string_view body);

// Field name -> value, as FormFieldsInOrder reads them; the first occurrence of a name wins.
[[nodiscard]] std::map<std::string, std::string> FormFields(std::string_view body);

}  // namespace vq
