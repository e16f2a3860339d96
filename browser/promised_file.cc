/*
 * Reduces a dragged file's name to a bare name and streams its contents into a folder, removing
 * the file if writing falls short.
 */
#include "browser/promised_file.h"

#include <unistd.h>

namespace client {

std::optional<std::string> DropFileName(const std::string& file_name) {
  if (file_name.find('\0') != std::string::npos)
    return std::nullopt;
  // Without a slash, npos + 1 wraps to 0 and the whole name stays; "a/b.txt" gives "b.txt", and
  // "a/" gives an empty name.
  const std::string name = file_name.substr(file_name.rfind('/') + 1);
  if (name.empty() || name == "." || name == "..")
    return std::nullopt;
  return name;
}

std::optional<std::string> WriteDroppedFile(CefRefPtr<CefDragData> drag_data,
                                            const std::string& folder) {
  // A null writer only asks for the size, which the written count is checked against below.
  const size_t size = drag_data->GetFileContents(nullptr);
  const std::optional<std::string> name = DropFileName(drag_data->GetFileName());
  if (size == 0 || !name)
    return std::nullopt;
  const std::string path = folder + "/" + *name;
  CefRefPtr<CefStreamWriter> writer = CefStreamWriter::CreateForFile(path);
  if (!writer)
    return std::nullopt;
  const size_t written = drag_data->GetFileContents(writer);
  const bool flushed = writer->Flush() == 0;
  // Dropping the writer closes the file before it is unlinked or its path returned.
  writer = nullptr;
  if (written != size || !flushed) {
    unlink(path.c_str());
    return std::nullopt;
  }
  return path;
}

}  // namespace client
