/*
 * Builds a ZIP archive as a byte string. The Add methods only queue entries with their checksum
 * and Unix mode; Bytes lays them out in the order added: each local header with its name and
 * contents, then the directory records, then the end record. Both kinds of header share the fields
 * from PutEntryFields, so they agree on checksum and sizes. Bytes changes no state and can be
 * called again after more entries are added.
 */
#include "e2e/zip_archive.h"

#include <sys/stat.h>

namespace e2e {

namespace {

uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xffffffff;
  for (unsigned char byte : data) {
    crc ^= byte;
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// Little-endian fields, as the format has them.
void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xffff);
  Put16(out, value >> 16);
}

constexpr uint32_t kVersionNeeded = 10;
// Made by Unix (3), format version 2.0: the external attributes carry the Unix mode.
constexpr uint32_t kVersionMadeByUnix = (3 << 8) | 20;
// 1 January 1980, midnight.
constexpr uint32_t kDosDate = (1 << 5) | 1;

}  // namespace

// The fields that an entry's local header and its directory record share.
void ZipArchive::PutEntryFields(std::string& out, const Entry& entry) {
  const uint32_t size = static_cast<uint32_t>(entry.contents.size());
  Put16(out, kVersionNeeded);
  Put16(out, 0);  // flags
  Put16(out, 0);  // stored
  Put16(out, 0);  // time
  Put16(out, kDosDate);
  Put32(out, entry.crc);
  // Compressed and uncompressed size, equal because the contents are stored as they are.
  Put32(out, size);
  Put32(out, size);
  Put16(out, static_cast<uint32_t>(entry.name.size()));
  Put16(out, 0);  // extra field
}

void ZipArchive::AddFile(const std::string& name, const std::string& contents, uint32_t mode) {
  entries_.push_back({name, contents, Crc32(contents), S_IFREG | mode});
}

void ZipArchive::AddSymlink(const std::string& name, const std::string& target) {
  entries_.push_back({name, target, Crc32(target), S_IFLNK | 0777});
}

// The complement differs from the real checksum in every bit, so it can't match by chance.
void ZipArchive::AddCorruptFile(const std::string& name, const std::string& contents) {
  entries_.push_back({name, contents, ~Crc32(contents), S_IFREG | 0644});
}

std::string ZipArchive::Bytes(size_t multiple) const {
  std::string out;
  std::string directory;
  for (const Entry& entry : entries_) {
    // Taken before the local header is appended: the directory record must point at the header's
    // first byte.
    const uint32_t offset = static_cast<uint32_t>(out.size());
    Put32(out, 0x04034b50);
    PutEntryFields(out, entry);
    out += entry.name + entry.contents;

    Put32(directory, 0x02014b50);
    Put16(directory, kVersionMadeByUnix);
    PutEntryFields(directory, entry);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    // The mode sits in the upper 16 bits: 0100644 is 0x81a4 and becomes 0x81a40000.
    Put32(directory, entry.unix_mode << 16);
    Put32(directory, offset);
    directory += entry.name;
  }
  const uint32_t directory_offset = static_cast<uint32_t>(out.size());
  out += directory;
  constexpr size_t kEndRecordSize = 22;
  // The outer remainder turns a full `multiple` into no padding. An empty archive with multiple
  // 512 has 22 bytes, so the comment takes 490. `multiple` must not be zero, and the comment
  // length has to fit its 16-bit field.
  const size_t comment = (multiple - (out.size() + kEndRecordSize) % multiple) % multiple;
  Put32(out, 0x06054b50);
  Put16(out, 0);  // this disk
  Put16(out, 0);  // disk with the directory
  Put16(out, static_cast<uint32_t>(entries_.size()));
  Put16(out, static_cast<uint32_t>(entries_.size()));
  Put32(out, static_cast<uint32_t>(directory.size()));
  Put32(out, directory_offset);
  Put16(out, static_cast<uint32_t>(comment));
  out += std::string(comment, ' ');
  return out;
}

}  // namespace e2e
