/*
 * Pins what the static VekHelpers functions answer: load error texts, termination status names,
 * URL checks, and process and thread ids. The load error tests go through TextOf and divide the
 * work: one compares selected texts word for word, one takes codes that have no text, and one
 * walks the code range to check form and count. The tests share no state and can run in any order.
 */
#include "shared/vek_tessary.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <future>
#include <regex>

namespace {

// The cast picks the load error overload of GetErrorString; termination statuses reach theirs
// through a cast to their own enum. It also lets a test pass numbers that have no row.
std::string TextOf(int code) {
  return VekHelpers::GetErrorString(static_cast<cef_errorcode_t>(code));
}

TEST(VekHelpersTest, LoadErrorsOftenMetHaveTheirFullTexts) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, "NONE: Error None."},
      {-2, "FAILED: A generic failure occurred."},
      {-3, "ABORTED: An operation was aborted (due to user action)."},
      {-6, "FILE_NOT_FOUND: The file or directory cannot be found."},
      {-7, "TIMED_OUT: An operation timed out."},
      {-20, "BLOCKED_BY_CLIENT: The client chose to block the request."},
      {-21, "NETWORK_CHANGED: The network changed."},
      {-100, "CONNECTION_CLOSED: A connection was closed (corresponding to a TCP FIN)."},
      {-101, "CONNECTION_RESET: A connection was reset (corresponding to a TCP RST)."},
      {-102, "CONNECTION_REFUSED: A connection attempt was refused."},
      {-103, "CONNECTION_ABORTED: A connection timed out as a result of not receiving an ACK for data sent."},
      {-104, "CONNECTION_FAILED: A connection attempt failed."},
      {-105, "NAME_NOT_RESOLVED: The host name could not be resolved."},
      {-106, "INTERNET_DISCONNECTED: The Internet connection has been lost."},
      {-107, "SSL_PROTOCOL_ERROR: An SSL protocol error occurred."},
      {-109, "ADDRESS_UNREACHABLE: The IP address is unreachable.  This usually means that there is no route to the specified host or network."},
      {-118, "CONNECTION_TIMED_OUT: A connection attempt timed out."},
      {-130, "PROXY_CONNECTION_FAILED: Could not create a connection to the proxy server. An error occurred either in resolving its name, or in connecting a socket to it."},
      {-137, "NAME_RESOLUTION_FAILED: An error occurred when trying to do a name resolution (DNS)."},
      {-200, "CERT_COMMON_NAME_INVALID: The server responded with a certificate whose common name did not match the host name."},
      {-201, "CERT_DATE_INVALID: The server responded with a certificate that, by our clock, appears to either not yet be valid or to have expired."},
      {-202, "CERT_AUTHORITY_INVALID: The server responded with a certificate that is signed by an authority we don't trust."},
      {-300, "INVALID_URL: The URL is invalid."},
      {-310, "TOO_MANY_REDIRECTS: Attempting to load an URL resulted in too many redirects."},
      {-324, "EMPTY_RESPONSE: The server closed the connection without sending any data."},
      {-501, "INSECURE_RESPONSE: The server's response was insecure (e.g. there was a cert error)."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextOf(c.code), c.text);
}

TEST(VekHelpersTest, CodesWithoutARowGiveTheirDecimalText) {
  // A code without a row comes back as its number, so -24 gives "-24". 1 lies on the positive
  // side, and -812 just past the end of the range that the next test walks.
  for (int code : {1, -24, -50, -116, -812, -1000})
    EXPECT_EQ(TextOf(code), std::to_string(code));
}

TEST(VekHelpersTest, EveryDefinedCodeHasANamedOneLineRow) {
  // regex_match must cover the whole text: a name in capitals, digits or underscores, a colon and
  // one space, then a message without a line break that ends in a full stop.
  const std::regex row("[A-Z0-9_]+: [^\n]+\\.");
  int named = 0;
  for (int code = 0; code >= -811; --code) {
    const std::string text = TextOf(code);
    // A text equal to the number marks a code without a row. Such gaps are skipped here, so a lost
    // row shows up only in the final count.
    if (text == std::to_string(code))
      continue;
    EXPECT_TRUE(std::regex_match(text, row)) << code << " " << text;
    ++named;
  }
  // The rows of the code 0 and the 229 negative codes the error list defines.
  EXPECT_EQ(named, 230);
}

TEST(VekHelpersTest, TerminationStatusesHaveTheirNames) {
  const char* names[] = {"ABNORMAL_TERMINATION", "PROCESS_WAS_KILLED", "PROCESS_CRASHED",
                         "PROCESS_OOM",          "LAUNCH_FAILED",      "INTEGRITY_FAILURE",
                         "",                     ""};
  // Paired with names by index, so both arrays must change together. 6 and -1 have no name and
  // give an empty text.
  const int statuses[] = {0, 1, 2, 3, 4, 5, 6, -1};
  for (size_t i = 0; i < std::size(statuses); ++i) {
    EXPECT_EQ(VekHelpers::GetErrorString(static_cast<cef_termination_status_t>(statuses[i])),
              names[i]);
  }
}

TEST(VekHelpersTest, UriIsValidAcceptsTheEmptyTextAndParsableUrls) {
  EXPECT_TRUE(VekHelpers::UriIsValid(""));
  EXPECT_TRUE(VekHelpers::UriIsValid("http://proxy.example:3128"));
  EXPECT_FALSE(VekHelpers::UriIsValid("proxy.example"));
}

TEST(VekHelpersTest, IdsAreTheProcessAndTheCallingThread) {
  EXPECT_EQ(VekHelpers::getPid(), getpid());
  const uint64_t here = VekHelpers::getThreadId();
  EXPECT_EQ(here, VekHelpers::getThreadId());
  // launch::async forces a second thread. Under the default policy the lambda could run on this
  // thread inside get() and return the same id.
  EXPECT_NE(std::async(std::launch::async, [] { return VekHelpers::getThreadId(); }).get(),
            here);
}

}  // namespace
