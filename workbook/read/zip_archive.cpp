/*
 * Opens a zip archive in place. It finds the end-of-central-directory record, walks the central
 * directory records, and checks that each entry's local header and compressed bytes lie inside the
 * buffer before recording it. Entries keep views of the compressed data, so the bytes must outlive
 * the archive; nothing is decompressed here. Part names are indexed by an ASCII case-folded key
 * without a leading "/", and Find folds the name it is given the same way.
 */
#include "workbook/read/zip_archive.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "workbook/read/little_endian.h"

namespace vq::workbook {

namespace {

constexpr std::string_view kEndSignature("PK\x05\x06", 4);
constexpr std::string_view kCentralSignature("PK\x01\x02", 4);
constexpr std::string_view kLocalSignature("PK\x03\x04", 4);
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::uint16_t kEncryptedFlag = 1;

// Whether [offset, offset + length) lies inside a buffer of `size` bytes, without overflow.
bool Inside(std::size_t size, std::uint64_t offset, std::uint64_t length) {
  // Comparing length with size - offset only after offset <= size never adds two large values, so
  // a huge offset cannot wrap around.
  return offset <= size && length <= size - offset;
}

// The end-of-central-directory record: the last one whose comment fits in the file.
std::optional<std::size_t> FindEndRecord(std::string_view bytes) {
  if (bytes.size() < kEndSize) return std::nullopt;
  const std::size_t last = bytes.size() - kEndSize;
  // The record is 22 bytes plus a comment of at most 65535 bytes, so its start can lie no further
  // back than that. The scan runs backward from the last possible position down to first
  // inclusive.
  const std::size_t first = last > kLongestComment ? last - kLongestComment : 0;
  for (std::size_t at = last + 1; at-- > first;) {
    if (bytes.substr(at, 4) != kEndSignature) continue;
    // The comment length at offset 20 must fit in the bytes after the fixed record. In a 100-byte
    // file with no comment, the record at 78 has 100 - 78 - 22 = 0 bytes after it, and comment
    // length 0 qualifies.
    if (ReadLe16(bytes, at + 20) <= bytes.size() - at - kEndSize) return at;
  }
  return std::nullopt;
}

// A name as part names compare: ASCII case folded, no leading "/".
std::string PartKey(std::string_view name) {
  if (name.starts_with('/')) name.remove_prefix(1);
  std::string key(name);
  for (char& c : key) {
    // Only ASCII letters are folded: "/XL/Workbook.xml" keys as "xl/workbook.xml", while other
    // bytes must match exactly.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

// The compressed bytes of the entry whose local header is at `offset`, or nullopt when the local
// header is not there or the data runs past the end.
std::optional<std::string_view> EntryData(std::string_view bytes, std::uint64_t offset,
                                          std::uint64_t compressed_size) {
  if (!Inside(bytes.size(), offset, kLocalSize)) return std::nullopt;
  const auto at = static_cast<std::size_t>(offset);
  if (bytes.substr(at, 4) != kLocalSignature) return std::nullopt;
  // Data starts after the local header's own name and extra field, whose lengths may differ from
  // the central record's. The sum is computed in uint64 and cannot overflow.
  const std::uint64_t start =
      offset + kLocalSize + ReadLe16(bytes, at + 26) + ReadLe16(bytes, at + 28);
  if (!Inside(bytes.size(), start, compressed_size)) return std::nullopt;
  return bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(compressed_size));
}

}  // namespace

std::optional<ZipArchive> ZipArchive::Open(std::string_view bytes) {
  const std::optional<std::size_t> end = FindEndRecord(bytes);
  if (!end) return std::nullopt;
  const std::uint16_t this_disk = ReadLe16(bytes, *end + 4);
  const std::uint16_t directory_disk = ReadLe16(bytes, *end + 6);
  const std::uint16_t count = ReadLe16(bytes, *end + 10);
  const std::uint32_t directory_size = ReadLe32(bytes, *end + 12);
  const std::uint32_t directory_offset = ReadLe32(bytes, *end + 16);
  // Several disks, or ZIP64's markers in place of the counts: not ours to read.
  if (this_disk != 0 || directory_disk != 0 || count == 0xFFFF || directory_offset == 0xFFFFFFFFu) {
    return std::nullopt;
  }
  // The directory must lie entirely before the end record, not merely somewhere in the file.
  if (!Inside(*end, directory_offset, directory_size)) return std::nullopt;

  ZipArchive archive;
  // The reservation is capped by how many 46-byte records the stated directory size can hold,
  // whatever count claims.
  archive.entries_.reserve(std::min<std::size_t>(count, directory_size / kCentralSize));
  const std::string_view directory = bytes.substr(directory_offset, directory_size);
  std::size_t at = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    if (!Inside(directory.size(), at, kCentralSize)) return std::nullopt;
    if (directory.substr(at, 4) != kCentralSignature) return std::nullopt;
    const std::uint16_t flags = ReadLe16(directory, at + 8);
    const std::uint16_t method = ReadLe16(directory, at + 10);
    const std::uint32_t compressed_size = ReadLe32(directory, at + 20);
    const std::uint16_t name_length = ReadLe16(directory, at + 28);
    const std::size_t record_length =
        kCentralSize + name_length + ReadLe16(directory, at + 30) + ReadLe16(directory, at + 32);
    const std::uint32_t local_offset = ReadLe32(directory, at + 42);
    if (!Inside(directory.size(), at, record_length)) return std::nullopt;
    if (compressed_size == 0xFFFFFFFFu || local_offset == 0xFFFFFFFFu) return std::nullopt;
    const std::optional<std::string_view> data = EntryData(bytes, local_offset, compressed_size);
    if (!data) return std::nullopt;
    ZipEntry entry;
    entry.name.assign(directory.substr(at + kCentralSize, name_length));
    entry.method = method;
    entry.encrypted = (flags & kEncryptedFlag) != 0;
    entry.data = *data;
    // If two names fold to the same key, emplace keeps the first entry for Find; both stay in
    // entries_.
    archive.by_part_name_.emplace(PartKey(entry.name), archive.entries_.size());
    archive.entries_.push_back(std::move(entry));
    // Records are walked by their own stated lengths: the fixed part, the name, the extra field
    // and the comment.
    at += record_length;
  }
  return archive;
}

const ZipEntry* ZipArchive::Find(std::string_view name) const {
  const auto found = by_part_name_.find(PartKey(name));
  // The pointer stays valid for as long as the archive lives.
  return found == by_part_name_.end() ? nullptr : &entries_[found->second];
}

}  // namespace vq::workbook
