// Reading a form body back, for checking what was sent: decoded as the service decodes it
// (query/form_fields.h), or a field exactly as sent.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "query/form_fields.h"

namespace vq::test {

// Every field of a body, names and values decoded; a name sent twice is there twice.
inline std::multimap<std::string, std::string> FormFields(std::string_view body) {
  const auto fields = FormFieldsInOrder(body);
  return {fields.begin(), fields.end()};
}

// The value of field `name` as sent (still percent-encoded); empty when absent.
inline std::string FormField(std::string_view body, std::string_view name) {
  const std::string key = std::string(name) + "=";
  std::size_t at = 0;
  while ((at = body.find(key, at)) != std::string_view::npos) {
    if (at == 0 || body[at - 1] == '&') {
      const std::size_t begin = at + key.size();
      return std::string(body.substr(begin, body.find('&', begin) - begin));
    }
    at += key.size();
  }
  return {};
}

}  // namespace vq::test
