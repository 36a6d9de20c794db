/*
 * Builds a zip archive in one pass. Each entry is deflated as a raw stream with its CRC-32 and
 * written as a local header, the name and the compressed bytes into `archive`. At the same time,
 * its central directory record, which points back at that header's offset, is collected in
 * `directory`. After the last entry, the directory and the end record are appended. Sizes, offsets
 * and counts are checked against their 16- and 32-bit fields before they are narrowed, and a
 * failed check or a zlib failure returns nothing instead of a partial archive.
 */
#include "workbook/write/zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vq::workbook::writing {
namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
constexpr std::uint16_t kVersion20 = 20;  // deflate; as "made by": MS-DOS, so no host's attributes
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint16_t kDosTime = 0;                          // 00:00:00
// Year 0 (1980) goes in bits 9 and up, month 1 in bits 5 to 8 and day 1 in bits 0 to 4, which
// gives 0x0021.
constexpr std::uint16_t kDosDate = (0U << 9) | (1U << 5) | 1;  // 1980-01-01
constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();

// Little-endian, as every zip field is: 0x1234 is written as 34 12.
void Put16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFFU));
  out.push_back(static_cast<char>(value >> 8U));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, static_cast<std::uint16_t>(value & 0xFFFFU));
  Put16(out, static_cast<std::uint16_t>(value >> 16U));
}

struct Packed {
  std::string deflated;
  std::uint32_t crc = 0;
};

// zlib counts in uInt: the input goes in pieces that fit one.
constexpr std::size_t kPiece = 1U << 30U;

std::optional<Packed> Deflate(const std::string& data) {
  Packed packed;
  uLong crc = crc32(0L, Z_NULL, 0);
  z_stream stream{};
  // Negative window bits give a raw deflate stream with no zlib header or trailer, which is the
  // form zip stores; the level is 6 and the memory level 8.
  if (deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  // Starts with room for the first piece's worst case; the loop grows the buffer as needed.
  packed.deflated.resize(deflateBound(&stream, static_cast<uLong>(std::min(data.size(), kPiece))));
  std::size_t fed = 0;
  std::size_t written = 0;
  int status = Z_OK;
  while (status == Z_OK) {
    if (stream.avail_in == 0 && fed < data.size()) {
      const auto piece = static_cast<uInt>(std::min(data.size() - fed, kPiece));
      // zlib's interface is not const-correct; it only reads the input.
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + fed));
      stream.avail_in = piece;
      crc = crc32(crc, stream.next_in, piece);
      fed += piece;
    }
    // Growing here also keeps `room` above zero for every deflate call.
    if (written == packed.deflated.size()) {
      packed.deflated.resize(packed.deflated.size() * 2 + 64);
    }
    // Capped because avail_out is also a uInt.
    const auto room = static_cast<uInt>(std::min(packed.deflated.size() - written, kPiece));
    stream.next_out = reinterpret_cast<Bytef*>(packed.deflated.data() + written);
    stream.avail_out = room;
    // Z_FINISH is passed only once every byte has been handed over, so empty data finishes on the
    // first call.
    status = deflate(&stream, fed == data.size() ? Z_FINISH : Z_NO_FLUSH);
    written += room - stream.avail_out;
    if (status == Z_BUF_ERROR) {
      status = Z_OK;  // no progress possible without more room: the loop makes room
    }
  }
  deflateEnd(&stream);
  // Any status other than a finished stream, such as a zlib error, gives nothing.
  if (status != Z_STREAM_END) {
    return std::nullopt;
  }
  packed.deflated.resize(written);
  packed.crc = static_cast<std::uint32_t>(crc);
  return packed;
}

// The fields the local and the central header share, from "version needed" to the name's length.
void PutCommonFields(std::string& out, const ZipEntry& entry, const Packed& packed) {
  Put16(out, kVersion20);
  Put16(out, 0);  // flags
  Put16(out, kMethodDeflate);
  Put16(out, kDosTime);
  Put16(out, kDosDate);
  Put32(out, packed.crc);
  Put32(out, static_cast<std::uint32_t>(packed.deflated.size()));
  Put32(out, static_cast<std::uint32_t>(entry.data.size()));
  Put16(out, static_cast<std::uint16_t>(entry.name.size()));
  Put16(out, 0);  // extra field's length
}

}  // namespace

std::optional<std::string> WriteZip(const std::vector<ZipEntry>& entries) {
  // The end record holds the entry count in 16 bits.
  if (entries.size() > std::numeric_limits<std::uint16_t>::max()) {
    return std::nullopt;
  }
  std::string archive;
  std::string directory;
  for (const ZipEntry& entry : entries) {
    if (entry.data.size() > kMax32 ||
        entry.name.size() > std::numeric_limits<std::uint16_t>::max()) {
      return std::nullopt;
    }
    std::optional<Packed> packed = Deflate(entry.data);
    // archive.size() is checked before it is narrowed to this entry's 32-bit offset.
    if (!packed || packed->deflated.size() > kMax32 || archive.size() > kMax32) {
      return std::nullopt;
    }
    const auto offset = static_cast<std::uint32_t>(archive.size());
    Put32(archive, kLocalHeaderSignature);
    PutCommonFields(archive, entry, *packed);
    archive += entry.name;
    // The flags are zero and the sizes and CRC are already in the header, so no data descriptor
    // follows the data.
    archive += packed->deflated;

    Put32(directory, kCentralHeaderSignature);
    Put16(directory, kVersion20);  // made by
    PutCommonFields(directory, entry, *packed);
    Put16(directory, 0);  // comment's length
    Put16(directory, 0);  // disk number
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += entry.name;
  }
  // The directory's size and offset go into 32-bit fields of the end record.
  if (archive.size() > kMax32 || directory.size() > kMax32) {
    return std::nullopt;
  }
  const auto directory_offset = static_cast<std::uint32_t>(archive.size());
  const auto count = static_cast<std::uint16_t>(entries.size());
  archive += directory;
  Put32(archive, kEndRecordSignature);
  Put16(archive, 0);  // this disk
  Put16(archive, 0);  // the directory's disk
  // Entries on this disk, then entries in total; the two are the same because there is one disk.
  Put16(archive, count);
  Put16(archive, count);
  Put32(archive, static_cast<std::uint32_t>(directory.size()));
  Put32(archive, directory_offset);
  Put16(archive, 0);  // comment's length
  return archive;
}

}  // namespace vq::workbook::writing
