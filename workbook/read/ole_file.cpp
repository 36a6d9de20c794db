/*
 * Tells an encrypted-package compound file apart from an old binary workbook. ClassifyOleFile
 * requires a full header first. HoldsEncryptedPackage then opens the sectors: OleSectors::Open
 * reads the sector size and builds the allocation table from the header's slots and any chained
 * slot sectors. Chain follows the directory's sectors through that table, and each 128-byte
 * directory entry of stream or storage type has its name compared. Any failure to read the
 * structure gives kOldBinary.
 */
#include "workbook/read/ole_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workbook/read/little_endian.h"

namespace vq::workbook {

namespace {

constexpr std::string_view kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderFatSlots = 109;
constexpr std::size_t kHeaderFatSlotsOffset = 76;
constexpr std::size_t kDirectoryEntrySize = 128;
// Values above this mark special entries, not sectors.
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFF9u;  // above: free, end of chain, ...
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr unsigned char kStorageType = 1;
constexpr unsigned char kStreamType = 2;

// The sectors of one compound file, every index checked against the buffer.
class OleSectors {
 public:
  static std::optional<OleSectors> Open(std::string_view bytes) {
    // The sector size is a power of two read at header offset 30; only 512 (shift 9) and 4096
    // (shift 12) are accepted.
    const std::uint16_t shift = ReadLe16(bytes, 30);
    if ((shift != 9 && shift != 12) || bytes.size() < (std::size_t{1} << shift))
      return std::nullopt;
    OleSectors sectors(bytes, std::size_t{1} << shift);
    if (!sectors.ReadFat()) return std::nullopt;
    return sectors;
  }

  // The sectors of a chain in order, or nullopt when it leaves the file or loops.
  [[nodiscard]] std::optional<std::vector<std::uint32_t>> Chain(std::uint32_t first) const {
    std::vector<std::uint32_t> chain;
    for (std::uint32_t sector = first; sector != kEndOfChain; sector = fat_[sector]) {
      // Checking sector >= fat_.size() keeps fat_[sector] in range. Capping the length at Count()
      // stops a chain that loops, since a chain without a loop visits each sector at most once.
      if (sector >= fat_.size() || !Present(sector) || chain.size() >= Count()) return std::nullopt;
      chain.push_back(sector);
    }
    return chain;
  }

  [[nodiscard]] std::string_view Sector(std::uint32_t sector) const {
    // Sector n starts after one sector-sized header block: with 512-byte sectors, sector 0 begins
    // at byte 512.
    return bytes_.substr((std::size_t{sector} + 1) * size_, size_);
  }

  [[nodiscard]] std::size_t Size() const { return size_; }

 private:
  OleSectors(std::string_view bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  // Whole sectors after the header block; a partial last sector is not counted.
  [[nodiscard]] std::size_t Count() const { return bytes_.size() / size_ - 1; }
  [[nodiscard]] bool Present(std::uint32_t sector) const {
    // Rejects free, end-of-chain and other special values, and any sector past the end of the
    // file.
    return sector <= kLastRegularSector && sector < Count();
  }

  // The allocation table, from the header's slots and then the chain of further slot sectors.
  bool ReadFat() {
    // Header offset 44 holds the number of table sectors, and offset 68 holds the first further
    // slot sector.
    const std::uint32_t fat_sector_count = ReadLe32(bytes_, 44);
    std::uint32_t next_slots = ReadLe32(bytes_, 68);
    // Each further slot sector ends with the number of the next one, so a 512-byte sector holds
    // 127 slots.
    const std::size_t slots_per_sector = size_ / 4 - 1;
    std::vector<std::uint32_t> fat_sectors;
    for (std::size_t i = 0; i < kHeaderFatSlots && fat_sectors.size() < fat_sector_count; ++i) {
      fat_sectors.push_back(ReadLe32(bytes_, kHeaderFatSlotsOffset + 4 * i));
    }
    std::size_t slot_sectors_read = 0;
    while (fat_sectors.size() < fat_sector_count) {
      // The count of slot sectors read is capped at Count(), so a slot chain that loops fails
      // instead of running on.
      if (!Present(next_slots) || ++slot_sectors_read > Count()) return false;
      const std::string_view slots = Sector(next_slots);
      for (std::size_t i = 0; i < slots_per_sector && fat_sectors.size() < fat_sector_count; ++i) {
        fat_sectors.push_back(ReadLe32(slots, 4 * i));
      }
      next_slots = ReadLe32(slots, 4 * slots_per_sector);
    }
    for (const std::uint32_t fat_sector : fat_sectors) {
      if (!Present(fat_sector)) return false;
      const std::string_view entries = Sector(fat_sector);
      // Each table sector gives size/4 entries: 128 for 512-byte sectors.
      for (std::size_t i = 0; i < size_ / 4; ++i) fat_.push_back(ReadLe32(entries, 4 * i));
      // Reading stops once the table has an entry for every sector in the file.
      if (fat_.size() > Count() + size_ / 4) break;  // covers every sector already
    }
    return true;
  }

  std::string_view bytes_;
  std::size_t size_;
  std::vector<std::uint32_t> fat_;
};

// A directory entry's name, from UTF-16LE; only ASCII names matter here.
std::string EntryName(std::string_view entry) {
  // The name length is in bytes and includes its terminator, for example 34 for
  // "EncryptedPackage"; the name field holds 64 bytes, or 32 units.
  const std::uint16_t length = ReadLe16(entry, 64);
  std::string name;
  for (std::size_t i = 0; i + 1 < length && i + 1 < 64; i += 2) {
    const std::uint16_t unit = ReadLe16(entry, i);
    if (unit == 0) break;
    // Non-ASCII units become '?', so such names never match the ASCII names being looked for.
    name.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  }
  return name;
}

bool HoldsEncryptedPackage(std::string_view bytes) {
  const std::optional<OleSectors> sectors = OleSectors::Open(bytes);
  if (!sectors) return false;
  // The directory's first sector is read at header offset 48.
  const std::optional<std::vector<std::uint32_t>> directory = sectors->Chain(ReadLe32(bytes, 48));
  if (!directory) return false;
  for (const std::uint32_t sector : *directory) {
    const std::string_view entries = sectors->Sector(sector);
    for (std::size_t at = 0; at + kDirectoryEntrySize <= entries.size();
         at += kDirectoryEntrySize) {
      const std::string_view entry = entries.substr(at, kDirectoryEntrySize);
      // The entry type is at byte 66; entries of any other type, including the root, are passed
      // over.
      const auto type = static_cast<unsigned char>(entry[66]);
      if (type != kStreamType && type != kStorageType) continue;
      const std::string name = EntryName(entry);
      if (name == "EncryptedPackage" || name == "EncryptionInfo") return true;
    }
  }
  return false;
}

}  // namespace

bool IsOleFile(std::string_view bytes) {
  return bytes.starts_with(kSignature);
}

WorkbookProblem ClassifyOleFile(std::string_view bytes) {
  // Too short for a header to be read, so the file is classed without being opened.
  if (bytes.size() < kHeaderSize) return WorkbookProblem::kOldBinary;
  return HoldsEncryptedPackage(bytes) ? WorkbookProblem::kEncrypted : WorkbookProblem::kOldBinary;
}

}  // namespace vq::workbook
