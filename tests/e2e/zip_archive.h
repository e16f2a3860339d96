#ifndef TESTS_E2E_ZIP_ARCHIVE_H_
#define TESTS_E2E_ZIP_ARCHIVE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// A ZIP archive made in memory with stored (uncompressed) entries made on Unix, as
// "/usr/bin/unzip" reads them; names are taken as they are, "../" and "/" included.
class ZipArchive {
 public:
  // A regular file with Unix mode `mode`.
  void AddFile(const std::string& name, const std::string& contents, uint32_t mode = 0644);
  // A symlink to `target`.
  void AddSymlink(const std::string& name, const std::string& target);
  // A file whose recorded checksum does not match its contents: listing the archive works,
  // unpacking it fails.
  void AddCorruptFile(const std::string& name, const std::string& contents);

  // The archive, padded with an archive comment to a multiple of `multiple` bytes.
  std::string Bytes(size_t multiple = 1) const;

 private:
  struct Entry {
    std::string name;
    std::string contents;
    uint32_t crc;
    uint32_t unix_mode;
  };
  static void PutEntryFields(std::string& out, const Entry& entry);

  std::vector<Entry> entries_;
};

}  // namespace e2e

#endif  // TESTS_E2E_ZIP_ARCHIVE_H_
