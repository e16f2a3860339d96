/*
 * Chooses a body filter for a response by its URL: one that replaces a marker text, one that
 * copies, or none. The replacing filter is fed the body in pieces and takes in each piece whole.
 * Its match position, replacement count and unwritten output therefore live in members and carry
 * over from one Filter call to the next. Take looks for the marker a character at a time and
 * passes all output through Write, which splits it between the caller's buffer and the overflow.
 */
#include "shared/browser/response_filter_test.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "include/cef_command_line.h"
#include "shared/browser/test_runner.h"

namespace client::response_filter_test {

namespace {

const char kFindString[] = "REPLACE_THIS_STRING";
const char kReplaceString[] = "This is the replaced string!";
const char kTestUrlPath[] = "/response_filter";
// With it, responses of URLs that begin with its value pass through a filter.
const char kFilterUrlSwitch[] = "filter-url";
// 19 characters, without the terminating null.
constexpr size_t kFindSize = sizeof(kFindString) - 1;

// Replaces every "REPLACE_THIS_STRING" of the body, also across pieces, with a numbered
// replacement string.
class FindReplaceResponseFilter : public CefResponseFilter {
 public:
  FindReplaceResponseFilter() = default;
  FindReplaceResponseFilter(const FindReplaceResponseFilter&) = delete;
  FindReplaceResponseFilter& operator=(const FindReplaceResponseFilter&) = delete;

  bool InitFilter() override {
    // Only feeds the size estimate in Filter; it does not limit how far the output may grow.
    replace_overflow_size_ = 120;
    return true;
  }

  cef_response_filter_status_t Filter(void* data_in,
                                      size_t data_in_size,
                                      size_t& data_in_read,
                                      void* data_out,
                                      size_t data_out_size,
                                      size_t& data_out_written) override {
    // All input counts as read, whatever the room in the output, because Write keeps what does not
    // fit.
    data_in_read = data_in_size;
    data_out_written = 0;
    out_ = static_cast<char*>(data_out);
    out_size_ = data_out_size;
    written_ = &data_out_written;

    // The old overflow is moved out first, since Write may append to overflow_ again while these
    // bytes are being written. They go ahead of the new input to keep the body in order.
    std::string old_overflow;
    old_overflow.swap(overflow_);
    const size_t likely_size = data_in_size + replace_overflow_size_ + old_overflow.size();
    // With 4096 bytes in, 4096 bytes of room and 50 left over, the estimate is 4266 and 170 are
    // reserved. The test also keeps the unsigned subtraction from wrapping.
    if (data_out_size < likely_size)
      overflow_.reserve(likely_size - data_out_size);
    Write(old_overflow.data(), old_overflow.size());

    const char* in = static_cast<const char*>(data_in);
    for (size_t i = 0; i < data_in_size; ++i)
      Take(in[i]);
    return find_match_offset_ > 0 ? RESPONSE_FILTER_NEED_MORE_DATA : RESPONSE_FILTER_DONE;
  }

 private:
  void Take(char c) {
    if (c == kFindString[find_match_offset_]) {
      // The count runs on over the whole response, so the first match becomes "1. This is the
      // replaced string!" and the next starts with "2. ".
      if (++find_match_offset_ == kFindSize) {
        const std::string replacement =
            std::to_string(++replace_count_) + ". " + kReplaceString;
        Write(replacement.data(), replacement.size());
        find_match_offset_ = 0;
      }
      return;
    }
    if (find_match_offset_ > 0) {
      // The characters held back were never stored, but they equal the start of the marker, so
      // they are written from there.
      Write(kFindString, find_match_offset_);
      find_match_offset_ = 0;
    }
    Write(&c, 1);
  }

  // Copies what fits into the output; the rest waits in the overflow for the next call.
  void Write(const char* bytes, size_t count) {
    // The written count never passes the buffer size, so the subtraction cannot wrap.
    const size_t fits = std::min(count, out_size_ - *written_);
    if (fits)
      std::memcpy(out_ + *written_, bytes, fits);
    *written_ += fits;
    overflow_.append(bytes + fits, count - fits);
  }

  // How many marker characters have matched so far. A piece ending in "REPLACE_" leaves 8, and the
  // next piece goes on comparing at the "T".
  size_t find_match_offset_ = 0;
  size_t replace_overflow_size_ = 0;
  std::string overflow_;
  size_t replace_count_ = 0;
  // The output of the call under way.
  char* out_ = nullptr;
  size_t out_size_ = 0;
  // Points at the caller's count, so like the buffer it is good only during that call; Filter sets
  // all three anew.
  size_t* written_ = nullptr;

  IMPLEMENT_REFCOUNTING(FindReplaceResponseFilter);
};

// Copies the body unchanged.
class PassThruResponseFilter : public CefResponseFilter {
 public:
  PassThruResponseFilter() = default;
  PassThruResponseFilter(const PassThruResponseFilter&) = delete;
  PassThruResponseFilter& operator=(const PassThruResponseFilter&) = delete;

  bool InitFilter() override { return true; }

  cef_response_filter_status_t Filter(void* data_in,
                                      size_t data_in_size,
                                      size_t& data_in_read,
                                      void* data_out,
                                      size_t data_out_size,
                                      size_t& data_out_written) override {
    // Limited by the smaller buffer; the read count tells the caller how much input was taken.
    const size_t n = std::min(data_in_size, data_out_size);
    data_in_read = data_out_written = n;
    if (n)
      std::memcpy(data_out, data_in, n);
    return RESPONSE_FILTER_DONE;
  }

 private:
  IMPLEMENT_REFCOUNTING(PassThruResponseFilter);
};

}  // namespace

CefRefPtr<CefResponseFilter> GetResourceResponseFilter(CefRefPtr<CefBrowser> browser,
                                                       CefRefPtr<CefFrame> frame,
                                                       CefRefPtr<CefRequest> request,
                                                       CefRefPtr<CefResponse> response) {
  const std::string url = request->GetURL().ToString();
  // Tested first, so a test page gets the replacing filter even when the switch matches it too.
  if (test_runner::IsTestURL(url, kTestUrlPath))
    return new FindReplaceResponseFilter();

  CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine();
  if (command_line && command_line->HasSwitch(kFilterUrlSwitch)) {
    const std::string prefix = command_line->GetSwitchValue(kFilterUrlSwitch).ToString();
    // A URL shorter than the prefix compares as unequal, and an empty prefix matches every URL.
    if (url.compare(0, prefix.size(), prefix) == 0)
      return new PassThruResponseFilter();
  }
  return nullptr;
}

}  // namespace client::response_filter_test
