/*
 * Checks URL parsing, URI escaping, Base64 encoding and the lookup of MIME types by extension. The
 * tests are tables that pair an input with its exact expected output. The URL rows compare each
 * part as well as the normalised whole, and refused URLs must leave the caller's structure as it
 * was.
 */
#include <string>

#include <gtest/gtest.h>

#include "include/cef_parser.h"

namespace {

// An input URL followed by the expected parts. An empty string means that the part is absent, or
// that a port was left out as the default of its scheme.
struct UrlCase {
  const char* url;
  const char* spec;
  const char* scheme;
  const char* username;
  const char* password;
  const char* host;
  const char* port;
  const char* origin;
  const char* path;
  const char* query;
  const char* fragment;
};

TEST(ParserTest, ParsesStandardAndOpaqueUrls) {
  // Standard URLs are normalised: the host is lowercased, backslashes become slashes, outer spaces
  // and inner tabs go, and dot segments are resolved, so "/a/./b/../c" ends as "/a/c". A default
  // port is dropped by its number, so "0443" vanishes for https. Without slashes after the scheme
  // the URL is opaque: host and origin stay empty and the rest becomes the path, so
  // "localhost:8080" has the scheme "localhost" and the path "8080".
  const UrlCase cases[] = {
      {"https://user:pw@Example.COM:8443/a/b?x=1#top", "https://user:pw@example.com:8443/a/b?x=1#top",
       "https", "user", "pw", "example.com", "8443", "https://example.com:8443", "/a/b", "x=1",
       "top"},
      {"http://example.com", "http://example.com/", "http", "", "", "example.com", "",
       "http://example.com", "/", "", ""},
      {"HTTP://host:80/", "http://host/", "http", "", "", "host", "", "http://host", "/", "", ""},
      {"https://host:0443/x", "https://host/x", "https", "", "", "host", "", "https://host", "/x",
       "", ""},
      {"  http://host/a/./b/../c\t?q#f  ", "http://host/a/c?q#f", "http", "", "", "host", "",
       "http://host", "/a/c", "q", "f"},
      {"http://host/a b\"<>?c d#e f", "http://host/a%20b%22%3C%3E?c%20d#e%20f", "http", "", "",
       "host", "", "http://host", "/a%20b%22%3C%3E", "c%20d", "e%20f"},
      {"http://host/\xC3\xA9", "http://host/%C3%A9", "http", "", "", "host", "", "http://host",
       "/%C3%A9", "", ""},
      {"http:\\\\host\\dir\\file", "http://host/dir/file", "http", "", "", "host", "",
       "http://host", "/dir/file", "", ""},
      {"http://[::1]:8080/", "http://[::1]:8080/", "http", "", "", "[::1]", "8080",
       "http://[::1]:8080", "/", "", ""},
      {"http://127.0.0.1:3128", "http://127.0.0.1:3128/", "http", "", "", "127.0.0.1", "3128",
       "http://127.0.0.1:3128", "/", "", ""},
      {"http://host/?", "http://host/?", "http", "", "", "host", "", "http://host", "/", "", ""},
      {"file:///etc/hosts", "file:///etc/hosts", "file", "", "", "", "", "file://", "/etc/hosts",
       "", ""},
      {"wss://host:443/socket", "wss://host/socket", "wss", "", "", "host", "", "wss://host",
       "/socket", "", ""},
      {"about:blank", "about:blank", "about", "", "", "", "", "", "blank", "", ""},
      {"data:text/html;base64,PGgxPg==", "data:text/html;base64,PGgxPg==", "data", "", "", "", "",
       "", "text/html;base64,PGgxPg==", "", ""},
      {"data:text/html,<p>a b</p>", "data:text/html,<p>a b</p>", "data", "", "", "", "", "",
       "text/html,<p>a b</p>", "", ""},
      {"mailto:someone@example.com?subject=hi", "mailto:someone@example.com?subject=hi",
       "mailto", "", "", "", "", "", "someone@example.com", "subject=hi", ""},
      {"localhost:8080", "localhost:8080", "localhost", "", "", "", "", "", "8080", "", ""},
  };
  for (const UrlCase& expected : cases) {
    // Names the input in each failure message, since the checks below are the same for all rows.
    SCOPED_TRACE(expected.url);
    CefURLParts parts;
    ASSERT_TRUE(CefParseURL(expected.url, parts));
    EXPECT_EQ(parts.spec, expected.spec);
    // Both fields are expected to hold the same normalised text, never the raw input.
    EXPECT_EQ(parts.href, expected.spec);
    EXPECT_EQ(parts.scheme, expected.scheme);
    EXPECT_EQ(parts.username, expected.username);
    EXPECT_EQ(parts.password, expected.password);
    EXPECT_EQ(parts.host, expected.host);
    EXPECT_EQ(parts.port, expected.port);
    EXPECT_EQ(parts.origin, expected.origin);
    EXPECT_EQ(parts.path, expected.path);
    EXPECT_EQ(parts.query, expected.query);
    EXPECT_EQ(parts.fragment, expected.fragment);
  }
}

TEST(ParserTest, RefusesTextThatIsNoUrlAndLeavesThePartsAlone) {
  // The rows cover a missing scheme or host, a scheme that starts with a digit or holds a space,
  // forbidden characters in the host, an unclosed bracket, and ports that are not numeric or
  // exceed 65535, such as 99999.
  const char* const refused[] = {
      "",           "example.com",        "/just/a/path",        "://no-scheme",
      "1http://x/", "ht tp://host/",      "http://",             "http://:80/",
      "http://a b/", "http://host:99999/", "http://host:12ab/",  "https://user@/",
      "http://ho<st/", "http://[::1/",    "   ",
  };
  for (const char* url : refused) {
    CefURLParts parts;
    // A marker value: a parser that cleared or filled the structure before noticing the error
    // would overwrite it.
    parts.host = "unchanged";
    EXPECT_FALSE(CefParseURL(url, parts)) << url;
    EXPECT_EQ(parts.host, "unchanged") << url;
  }
}

TEST(ParserTest, UriEncodeEscapesAllButUnreservedCharacters) {
  struct Case {
    const char* text;
    bool use_plus;
    const char* encoded;
  };
  // The flag changes only how a space is written. A literal plus becomes "%2B" even then, so it
  // cannot be mistaken for a space. Text outside ASCII is escaped byte by byte in UTF-8, which
  // gives two escapes for one accented letter.
  const Case cases[] = {
      {"AZaz09-_.!~*'()", false, "AZaz09-_.!~*'()"},
      {"a b", false, "a%20b"},
      {"a b", true, "a+b"},
      {"a+b=c&d/e?f#g%", true, "a%2Bb%3Dc%26d%2Fe%3Ff%23g%25"},
      {"PGgxPg==", false, "PGgxPg%3D%3D"},
      {"\xC3\xA9", false, "%C3%A9"},
      {"", false, ""},
  };
  for (const Case& test_case : cases)
    EXPECT_EQ(CefURIEncode(test_case.text, test_case.use_plus), test_case.encoded) << test_case.text;
}

TEST(ParserTest, Base64EncodesWithPadding) {
  // Three bytes make four characters; one byte left over adds "==" and two add "=". The last row
  // passes its length because the data ends in a zero byte, at which a plain literal would stop.
  // Its bits split into 63, 63, 56 and 0, hence "//4A".
  const std::pair<std::string, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {std::string("\xFF\xFE\x00", 3), "//4A"},
  };
  for (const auto& [data, encoded] : cases)
    EXPECT_EQ(CefBase64Encode(data.data(), data.size()), encoded) << data;
  // A null pointer gives an empty result even with a nonzero size, so nothing is read through it.
  EXPECT_EQ(CefBase64Encode(nullptr, 4), "");
}

TEST(ParserTest, MimeTypeOfCommonExtensionsIgnoringCase) {
  // Extensions are given without the dot: ".html" is as unknown as "exe", and both give an empty
  // type.
  const std::pair<const char*, const char*> cases[] = {
      {"html", "text/html"},   {"HTM", "text/html"},    {"css", "text/css"},
      {"js", "text/javascript"}, {"json", "application/json"}, {"png", "image/png"},
      {"JPG", "image/jpeg"},   {"jpeg", "image/jpeg"},  {"svg", "image/svg+xml"},
      {"woff2", "font/woff2"}, {"wasm", "application/wasm"}, {"pdf", "application/pdf"},
      {"exe", ""},             {"", ""},                {".html", ""},
  };
  for (const auto& [extension, type] : cases)
    EXPECT_EQ(CefGetMimeType(extension), type) << extension;
}

}  // namespace
