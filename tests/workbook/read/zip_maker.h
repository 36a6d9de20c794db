// Zip archives made in the tests, part by part, so a test can make them as odd as it needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vq::test {

struct ZipPart {
  std::string name;
  std::uint16_t method = 8;         // as written in the headers
  std::string bytes;                // as stored: already compressed for method 8
  std::uint32_t declared_size = 0;  // the uncompressed size the headers claim
  std::uint16_t flags = 0;
};

// A part deflated (method 8) or stored (method 0), declaring its true size.
[[nodiscard]] ZipPart Deflated(std::string name, std::string_view content);
[[nodiscard]] ZipPart Stored(std::string name, std::string_view content);

// Raw deflate (no zlib header) of `content`, ending the stream when `last`, else ending with a
// full flush so that copies of the result may follow one another.
[[nodiscard]] std::string RawDeflate(std::string_view content, bool last = true);

// Local headers and data, the central directory, the end record.
[[nodiscard]] std::string MakeZip(const std::vector<ZipPart>& parts);

}  // namespace vq::test
