/*
 * Reads a zip archive back the way a reader does: it finds the end record in the last 22 bytes,
 * walks the central directory it points to, and for each central header checks that the local
 * header repeats the same CRC-32, sizes and name. It then inflates the data as raw deflate to
 * exactly the recorded size and compares its CRC-32. The first mismatch sets `problem` and returns
 * at once, keeping the entries already read.
 */
#include "unzip_for_test.h"

#include <zlib.h>

#include <cstdint>

namespace vq::workbook::test {
namespace {

// The fixed parts of the end record, central header and local header, before any variable-length
// name, extra field or comment.
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;

// Little-endian unsigned value of `width` bytes starting at `at`; for example, the bytes 50 4B 05
// 06 give 0x06054b50.
std::uint32_t Read(const std::string& bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i > 0; --i) {
    value = (value << 8U) | static_cast<unsigned char>(bytes[at + i - 1]);
  }
  return value;
}

// Negative window bits select raw deflate with no zlib header. The output buffer is exactly `size`
// bytes, so a stream that decodes to more bytes cannot fit.
bool Inflate(const std::string& packed, std::size_t size, std::string& data) {
  data.assign(size, '\0');
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
    return false;
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(data.data());
  stream.avail_out = static_cast<uInt>(data.size());
  const int status = inflate(&stream, Z_FINISH);
  // Passes only when the stream ends, fills the buffer exactly and uses every packed byte, so
  // short output or trailing packed bytes both fail.
  const bool whole = status == Z_STREAM_END && stream.avail_out == 0 && stream.avail_in == 0;
  inflateEnd(&stream);
  return whole;
}

}  // namespace

Unzipped Unzip(const std::string& archive) {
  Unzipped result;
  if (archive.size() < kEndRecordSize) {
    result.problem = "shorter than an end record";
    return result;
  }
  // The end record must be the archive's last 22 bytes, so an archive with a trailing comment is
  // reported as having no end record.
  const std::size_t end = archive.size() - kEndRecordSize;
  if (Read(archive, end, 4) != 0x06054b50) {
    result.problem = "no end record at the end";
    return result;
  }
  const std::uint32_t count = Read(archive, end + 10, 2);
  std::size_t at = Read(archive, end + 16, 4);
  // The entries on this disk (offset 8) must equal the total (offset 10), and the directory's
  // offset plus its size (offset 12) must land exactly on the end record, with no gap.
  if (Read(archive, end + 8, 2) != count || at + Read(archive, end + 12, 4) != end) {
    result.problem = "the end record does not match the directory";
    return result;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + kCentralHeaderSize > end || Read(archive, at, 4) != 0x02014b50) {
      result.problem = "bad central header " + std::to_string(i);
      return result;
    }
    const std::uint32_t method = Read(archive, at + 10, 2);
    const std::uint32_t crc = Read(archive, at + 16, 4);
    const std::uint32_t packed_size = Read(archive, at + 20, 4);
    const std::uint32_t size = Read(archive, at + 24, 4);
    const std::uint32_t name_length = Read(archive, at + 28, 2);
    const std::size_t local = Read(archive, at + 42, 4);
    // The extra field and comment lengths are used only to step past this header to the next one.
    const std::size_t tail_length = Read(archive, at + 30, 2) + Read(archive, at + 32, 2);
    UnzippedEntry entry{archive.substr(at + kCentralHeaderSize, name_length), {}};
    at += kCentralHeaderSize + name_length + tail_length;

    const std::size_t local_name = local + kLocalHeaderSize;
    // The local header is checked against the central values before its data is trusted; the name
    // comparison also fails when the name runs past the archive.
    if (local_name > end || Read(archive, local, 4) != 0x04034b50 ||
        Read(archive, local + 14, 4) != crc || Read(archive, local + 18, 4) != packed_size ||
        Read(archive, local + 22, 4) != size ||
        archive.compare(local_name, name_length, entry.name) != 0) {
      result.problem = "local header of " + entry.name + " does not match its central one";
      return result;
    }
    // The local extra field length (offset 28) may differ from the central one, so the data offset
    // uses the local value.
    const std::size_t data_at = local_name + name_length + Read(archive, local + 28, 2);
    // Only deflate (method 8) is accepted; a stored entry is reported as not inflating.
    if (method != 8 || data_at + packed_size > end ||
        !Inflate(archive.substr(data_at, packed_size), size, entry.data)) {
      result.problem = entry.name + " does not inflate to its size";
      return result;
    }
    const auto data = reinterpret_cast<const Bytef*>(entry.data.data());
    if (crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(entry.data.size())) != crc) {
      result.problem = entry.name + ": CRC-32 differs";
      return result;
    }
    result.entries.push_back(std::move(entry));
  }
  return result;
}

// Returns the first entry with that name. A missing entry and an empty one both give an empty
// string.
std::string EntryData(const Unzipped& unzipped, const std::string& name) {
  for (const UnzippedEntry& entry : unzipped.entries) {
    if (entry.name == name) {
      return entry.data;
    }
  }
  return {};
}

}  // namespace vq::workbook::test
