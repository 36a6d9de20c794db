// Little-endian integers at an offset of a byte buffer, for the binary containers (zip, OLE).
// The caller has checked that the bytes are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vq::workbook {

[[nodiscard]] inline std::uint32_t ReadLe(std::string_view bytes, std::size_t offset,
                                          std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  }
  return value;
}

[[nodiscard]] inline std::uint16_t ReadLe16(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(ReadLe(bytes, offset, 2));
}

[[nodiscard]] inline std::uint32_t ReadLe32(std::string_view bytes, std::size_t offset) {
  return ReadLe(bytes, offset, 4);
}

}  // namespace vq::workbook
