/*
 * Turns URL text into canonical parts. ParseURL cleans the text, cuts the scheme off at the first
 * colon and asks the scheme registry how to read the rest: ParseStandard splits it into authority
 * and path, ParseOpaque keeps it as one path. Both split off query and fragment, which ParseURL
 * escapes at the end. Fill then joins the parts into the full spec, and the caller's object is
 * written only on success.
 */
#include "libcef/url/url_parser.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "libcef/url/scheme_registry.h"

namespace cef_internal {
namespace {

// A part of a URL that may be absent, as opposed to present and empty.
using OptionalPart = std::optional<std::string>;

// User info and path are stored escaped; query and fragment stay raw until ParseURL escapes them.
struct ParsedURL {
  std::string scheme, username, password, host, port, path;
  OptionalPart query, fragment;
  bool has_authority = false;
};

// The characters each part escapes besides controls, space and non-ASCII bytes.
constexpr char kPathEscapes[] = "\"<>`{}";
constexpr char kQueryEscapes[] = "\"<>";
constexpr char kFragmentEscapes[] = "\"<>`";
constexpr char kOpaqueEscapes[] = "";
constexpr char kForbiddenHostChars[] = " #%/:<>?@[\\]^|";

std::string ToLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Leading and trailing controls and spaces go, tabs and line breaks anywhere.
std::string Clean(const std::string& url) {
  const auto is_space = [](unsigned char c) { return c <= 0x20; };
  auto begin = std::find_if_not(url.begin(), url.end(), is_space);
  // The backward search stops at begin, so a text of nothing but spaces gives an empty result.
  auto end = std::find_if_not(url.rbegin(), std::make_reverse_iterator(begin), is_space).base();
  std::string cleaned;
  std::copy_if(begin, end, std::back_inserter(cleaned),
               [](char c) { return c != '\t' && c != '\n' && c != '\r'; });
  return cleaned;
}

// Works byte by byte, so a two-byte UTF-8 character such as C3 A9 becomes "%C3%A9". A percent sign
// passes unchanged, which keeps an existing "%20" from being escaped twice.
std::string Escape(const std::string& text, const char* extra, bool escape_space) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool escape = byte < 0x20 || byte >= 0x7F || (byte == ' ' && escape_space) ||
                        (byte != 0 && std::strchr(extra, c) != nullptr);
    if (escape) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// Resolves "." and ".." segments of an absolute path.
std::string RemoveDotSegments(const std::string& path) {
  std::vector<std::string> segments;
  size_t start = 1;
  bool ends_in_directory = false;
  // The "<=" lets a trailing slash add an empty last segment, so "/a/" stays "/a/". "/a/b/../c"
  // becomes "/a/c", and "/a/b/.." becomes "/a/".
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos)
      end = path.size();
    const std::string segment = path.substr(start, end - start);
    ends_in_directory = segment == "." || segment == "..";
    if (segment == "..") {
      // At the root there is nothing to go up from, so "/../a" becomes "/a".
      if (!segments.empty())
        segments.pop_back();
    } else if (segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string resolved;
  for (const std::string& segment : segments)
    resolved += "/" + segment;
  if (ends_in_directory || resolved.empty())
    resolved += "/";
  return resolved;
}

const char* DefaultPort(const std::string& scheme) {
  if (scheme == "http" || scheme == "ws")
    return "80";
  if (scheme == "https" || scheme == "wss")
    return "443";
  if (scheme == "ftp")
    return "21";
  return "";
}

// The port without leading zeros, "" for none; nothing when `port` is not a port number.
std::optional<std::string> CanonicalPort(const std::string& port) {
  if (port.empty())
    return std::string();
  if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  const size_t first_digit = port.find_first_not_of('0');
  const std::string digits = first_digit == std::string::npos ? "0" : port.substr(first_digit);
  // The length test comes first, as stoul would throw on a very long number. "00080" has become
  // "80" by now; "65536" is refused.
  if (digits.size() > 5 || std::stoul(digits) > 65535)
    return std::nullopt;
  return digits;
}

bool IsValidHost(const std::string& host) {
  // Colons are allowed only inside brackets, as in "[::1]". An empty "[]" falls through to the
  // test below and fails on its bracket.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    return std::all_of(host.begin() + 1, host.end() - 1, [](unsigned char c) {
      return std::isxdigit(c) || c == ':' || c == '.';
    });
  }
  return std::none_of(host.begin(), host.end(), [](unsigned char c) {
    return c < 0x20 || c == 0x7F || std::strchr(kForbiddenHostChars, c) != nullptr;
  });
}

// Splits "?query#fragment" off the end of `text`, leaving what comes before.
void SplitQueryAndFragment(std::string& text, ParsedURL& url) {
  // The hash is cut first, because a question mark after it belongs to the fragment: "p#a?b" has
  // the fragment "a?b" and no query.
  const size_t hash = text.find('#');
  if (hash != std::string::npos) {
    url.fragment = text.substr(hash + 1);
    text.erase(hash);
  }
  const size_t question = text.find('?');
  if (question != std::string::npos) {
    url.query = text.substr(question + 1);
    text.erase(question);
  }
}

// "user:password@host:port" of a standard URL.
bool ParseAuthority(const std::string& authority, ParsedURL& url) {
  std::string host_and_port = authority;
  // The last "@" ends the user info: "me:a@b@host" has the password "a@b" and the host "host".
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) {
    const std::string user_info = authority.substr(0, at);
    const size_t colon = user_info.find(':');
    url.username = Escape(user_info.substr(0, colon), kPathEscapes, true);
    if (colon != std::string::npos)
      url.password = Escape(user_info.substr(colon + 1), kPathEscapes, true);
    host_and_port = authority.substr(at + 1);
  }
  const size_t bracket = host_and_port.rfind(']');
  size_t colon = host_and_port.rfind(':');
  // A last colon inside the brackets is part of the address: "[::1]" has no port, "[::1]:8080" has
  // one.
  if (bracket != std::string::npos && colon != std::string::npos && colon < bracket)
    colon = std::string::npos;
  url.host = ToLower(host_and_port.substr(0, colon));
  const std::optional<std::string> port =
      CanonicalPort(colon == std::string::npos ? "" : host_and_port.substr(colon + 1));
  if (!port || !IsValidHost(url.host) || (url.host.empty() && url.scheme != "file"))
    return false;
  url.port = *port == DefaultPort(url.scheme) ? "" : *port;
  return true;
}

bool ParseStandard(std::string rest, ParsedURL& url) {
  SplitQueryAndFragment(rest, url);
  // Query and fragment are already split off, so their backslashes stay.
  std::replace(rest.begin(), rest.end(), '\\', '/');
  if (url.scheme == "file") {
    // "file://host/path" names a host; "file:///path", "file:/path" and "file:path" do not.
    if (rest.rfind("//", 0) == 0)
      rest.erase(0, 2);
    else if (rest.rfind("/", 0) != 0)
      rest.insert(0, "/");
  } else {
    rest.erase(0, rest.find_first_not_of('/'));
  }
  // A failed find gives the largest size_t, which min turns into the end of the text.
  const size_t slash = std::min(rest.find('/'), rest.size());
  if (!ParseAuthority(rest.substr(0, slash), url))
    return false;
  url.has_authority = true;
  url.path = Escape(RemoveDotSegments(slash < rest.size() ? rest.substr(slash) : "/"),
                    kPathEscapes, true);
  return true;
}

void ParseOpaque(std::string rest, ParsedURL& url) {
  SplitQueryAndFragment(rest, url);
  url.path = Escape(rest, kOpaqueEscapes, false);
}

void Fill(const ParsedURL& url, CefURLParts& parts) {
  std::string spec = url.scheme + ":";
  std::string origin;
  if (url.has_authority) {
    spec += "//";
    if (!url.username.empty() || !url.password.empty())
      spec += url.username + (url.password.empty() ? "" : ":" + url.password) + "@";
    const std::string host_and_port = url.host + (url.port.empty() ? "" : ":" + url.port);
    origin = url.scheme + "://" + host_and_port;
    spec += host_and_port;
  }
  spec += url.path;
  if (url.query)
    spec += "?" + *url.query;
  if (url.fragment)
    spec += "#" + *url.fragment;

  // Starts from a fresh object, so nothing from an earlier parse survives in it.
  parts = CefURLParts();
  parts.spec = spec;
  parts.href = spec;
  parts.scheme = url.scheme;
  parts.username = url.username;
  parts.password = url.password;
  parts.host = url.host;
  parts.port = url.port;
  parts.origin = origin;
  parts.path = url.path;
  // An absent and an empty query look alike here; only the spec tells them apart, by keeping the
  // "?".
  parts.query = url.query.value_or("");
  parts.fragment = url.fragment.value_or("");
}

}  // namespace

bool ParseURL(const CefString& text, CefURLParts& parts) {
  const std::string url = Clean(text.ToString());
  // "localhost:8080" therefore has the scheme "localhost", and text without a colon is refused.
  const size_t colon = url.find(':');
  if (colon == std::string::npos)
    return false;
  ParsedURL parsed;
  parsed.scheme = ToLower(url.substr(0, colon));
  if (!IsValidScheme(parsed.scheme))
    return false;
  const std::string rest = url.substr(colon + 1);
  if (SchemeRegistry::Get().IsStandard(parsed.scheme)) {
    if (!ParseStandard(rest, parsed))
      return false;
  } else {
    ParseOpaque(rest, parsed);
  }
  parsed.query = parsed.query ? std::optional(Escape(*parsed.query, kQueryEscapes, true))
                              : std::nullopt;
  parsed.fragment =
      parsed.fragment ? std::optional(Escape(*parsed.fragment, kFragmentEscapes, true))
                      : std::nullopt;
  Fill(parsed, parts);
  return true;
}

}  // namespace cef_internal
