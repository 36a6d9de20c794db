/*
 * Writes zip archives by hand so that tests control every header field. RawDeflate compresses with
 * zlib, and Deflated and Stored wrap content as a ZipPart declaring its true size. MakeZip lays
 * out each part's local header and data, then the central directory, then the end record. The
 * headers copy a part's fields as they are, so a test can set any method, size or flags.
 */
#include "tests/workbook/read/zip_maker.h"

#define ZLIB_CONST
#include <zlib.h>

#include <stdexcept>

namespace vq::test {

namespace {

// Appends the low width bytes of value, least significant first: PutLe(out, 0x0102, 2) appends 02
// 01.
void PutLe(std::string& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t Crc(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

}  // namespace

std::string RawDeflate(std::string_view content, bool last) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // Sized from deflateBound plus headroom, so that one deflate call takes all the input without
  // running out of output.
  std::string out(deflateBound(&stream, static_cast<uLong>(content.size())) + 64, '\0');
  stream.next_in = reinterpret_cast<const Bytef*>(content.data());
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // A single call does all the work, so Z_FINISH must return Z_STREAM_END and Z_FULL_FLUSH must
  // return Z_OK. The buffer is trimmed to total_out before the stream is freed.
  const int result = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != (last ? Z_STREAM_END : Z_OK)) throw std::runtime_error("deflate");
  return out;
}

ZipPart Deflated(std::string name, std::string_view content) {
  return ZipPart{std::move(name), 8, RawDeflate(content),
                 static_cast<std::uint32_t>(content.size())};
}

ZipPart Stored(std::string name, std::string_view content) {
  return ZipPart{std::move(name), 0, std::string(content),
                 static_cast<std::uint32_t>(content.size())};
}

std::string MakeZip(const std::vector<ZipPart>& parts) {
  std::string out;
  std::string directory;
  for (const ZipPart& part : parts) {
    // Taken before the local header is written, so the central entry points at that header.
    const auto offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = part.method == 0 ? Crc(part.bytes) : 0;
    // Both headers share these fields. The central one adds made-by in front and the comment,
    // disk, attribute and offset fields after. The compressed size is the length of the stored
    // bytes, and the uncompressed size is declared_size.
    const auto header = [&](std::string& to, bool central) {
      to.append(central ? "PK\x01\x02" : "PK\x03\x04", 4);
      if (central) PutLe(to, 20, 2);  // made by
      PutLe(to, 20, 2);               // needed to extract
      PutLe(to, part.flags, 2);
      PutLe(to, part.method, 2);
      PutLe(to, 0, 4);  // time and date
      PutLe(to, crc, 4);
      PutLe(to, static_cast<std::uint32_t>(part.bytes.size()), 4);
      PutLe(to, part.declared_size, 4);
      PutLe(to, static_cast<std::uint32_t>(part.name.size()), 2);
      PutLe(to, 0, 2);  // extra
      if (central) {
        PutLe(to, 0, 2);  // comment
        PutLe(to, 0, 2);  // disk
        PutLe(to, 0, 2);  // internal attributes
        PutLe(to, 0, 4);  // external attributes
        PutLe(to, offset, 4);
      }
      to += part.name;
    };
    header(out, false);
    out += part.bytes;
    header(directory, true);
  }
  const auto directory_offset = static_cast<std::uint32_t>(out.size());
  out += directory;
  out.append("PK\x05\x06", 4);
  PutLe(out, 0, 4);  // disks
  PutLe(out, static_cast<std::uint32_t>(parts.size()), 2);
  PutLe(out, static_cast<std::uint32_t>(parts.size()), 2);
  PutLe(out, static_cast<std::uint32_t>(directory.size()), 4);
  PutLe(out, directory_offset, 4);
  PutLe(out, 0, 2);  // comment
  return out;
}

}  // namespace vq::test
