#ifndef TOOLS_MOX_CONFIGURE_FILE_WRITING_H_
#define TOOLS_MOX_CONFIGURE_FILE_WRITING_H_

#include <string>

// Writes `text` to the open file `fd`, flushes it to disk and closes `fd`. False when any of
// that fails; `fd` is closed all the same.
bool WriteWholeFile(int fd, const std::string& text);

// Gives the file at `path` the contents `text` in one step: a new file beside it, with the
// old file's permissions and owner (a new file's usual ones when there was none), flushed and
// renamed over it. False, with the reason in `error` and the old file as it was, when any
// step fails.
bool ReplaceFile(const std::string& path, const std::string& text, std::string* error);

#endif  // TOOLS_MOX_CONFIGURE_FILE_WRITING_H_
