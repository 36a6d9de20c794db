/*
 * Unpacks one zip entry's bytes under a size limit. UnpackEntry copies a stored entry once its
 * size is within the limit, and passes a deflated one to Inflate. Inflate streams the entry
 * through zlib in 64 KiB output pieces and checks each piece against the limit before appending
 * it, so the result never grows past the limit.
 */
#include "workbook/read/inflate_part.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

namespace vq::workbook {

namespace {

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::size_t kInputChunk = 1u << 20;
constexpr std::size_t kOutputChunk = std::size_t{64} * 1024;

struct InflateEnd {
  void operator()(z_stream* stream) const { inflateEnd(stream); }
};

Outcome<std::string> Inflate(std::string_view data, std::uint64_t limit) {
  z_stream stream{};
  // Negative window bits select raw deflate, with no zlib header or checksum, which is the form
  // zip entries carry.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return WorkbookProblem::kDamaged;
  // Once inflateInit2 has succeeded, inflateEnd runs on every return path.
  const std::unique_ptr<z_stream, InflateEnd> ended(&stream);
  std::string out;
  std::array<unsigned char, kOutputChunk> buffer{};
  std::size_t fed = 0;
  for (;;) {
    if (stream.avail_in == 0 && fed < data.size()) {
      // Input is given in pieces of at most 1 MiB, because avail_in is a uInt and the entry may be
      // larger than it can hold.
      const std::size_t chunk = std::min(kInputChunk, data.size() - fed);
      stream.next_in = reinterpret_cast<const Bytef*>(data.data() + fed);
      stream.avail_in = static_cast<uInt>(chunk);
      fed += chunk;
    }
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    const int result = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = buffer.size() - stream.avail_out;
    // out.size() never passes limit, so the subtraction cannot wrap; with a limit of 100 and 90
    // bytes held, a piece of 11 bytes is refused.
    if (produced > limit - out.size()) return WorkbookProblem::kTooLarge;
    out.append(reinterpret_cast<const char*>(buffer.data()), produced);
    if (result == Z_STREAM_END) return out;
    // No progress is possible without more input: the stream ends before its last block.
    const bool starved = result == Z_BUF_ERROR && (stream.avail_in != 0 || fed == data.size());
    // A Z_BUF_ERROR after all input is fed means the stream stopped short, and one with input
    // still in avail_in is damage too. When input remains unfed, the loop goes round and feeds the
    // next piece.
    if ((result != Z_OK && result != Z_BUF_ERROR) || starved) return WorkbookProblem::kDamaged;
  }
}

}  // namespace

Outcome<std::string> UnpackEntry(const ZipEntry& entry, std::uint64_t limit) {
  if (entry.encrypted) return WorkbookProblem::kDamaged;
  if (entry.method == kStored) {
    if (entry.data.size() > limit) return WorkbookProblem::kTooLarge;
    return std::string(entry.data);
  }
  if (entry.method == kDeflated) return Inflate(entry.data, limit);
  return WorkbookProblem::kDamaged;
}

}  // namespace vq::workbook
