/*
 * Turns CEF's load-error codes and process termination statuses into text, and answers small
 * questions about the running process, the current thread and the form of a URI. The two kinds of
 * number are looked up differently: error codes have gaps, so their table is searched, while
 * statuses run on from 0 without gaps, so their table is indexed. A number without an entry is no
 * failure in either case, but error codes then give the number as text and statuses give an empty
 * string. The helpers keep nothing between calls, so they can be called in any order.
 */
#include "shared/vek_tessary.h"

#include <pthread.h>
#include <unistd.h>

#include <log4cxx/logger.h>

#include <algorithm>
#include <iterator>

#include "include/cef_parser.h"

// The program's named main logger (not log4cxx's root); nothing is written
// through it.
log4cxx::LoggerPtr rootLogger = log4cxx::Logger::getLogger("com.vek.kx.Main");

namespace {

// One row of the table below, which GetErrorString searches by halving. The rows must therefore
// stay in strictly descending order of code, and nothing checks this when the program is built or
// run. A new row belongs at its sorted place: one for -24 would go between -23 and -25. Appended
// after -811 instead, it would not be found, because the search for -24 stops at the row for -25,
// and the caller would get the bare number.
struct ErrorText {
  // The numeric value of a cef_errorcode_t: 0 for no error, negative for the rest. It is a plain
  // int so that rows can be written as numbers and compared with the converted argument. Each code
  // may have one row only; of two rows with the same code the search returns the first, and the
  // second has no effect.
  int code;
  // Points to a string literal, which lives as long as the program, so no row owns or frees
  // anything. It must not be null, because GetErrorString builds a std::string from it. The text
  // is the name of CEF's constant without its "ERR_" prefix, then a colon, a space and a sentence,
  // as in "TIMED_OUT: An operation timed out." Code that needs the bare name can cut at the first
  // colon, so a new row should keep this form.
  const char* text;
};

// Every load-error code CEF defines, in descending order of code.
constexpr ErrorText kErrorTexts[] = {
    {0, "NONE: Error None."},
    {-1, "IO_PENDING: The operation has started and will finish later."},
    {-2, "FAILED: A generic failure occurred."},
    {-3, "ABORTED: An operation was aborted (due to user action)."},
    {-4, "INVALID_ARGUMENT: A function was given an argument it does not accept."},
    {-5, "INVALID_HANDLE: The handle or file descriptor given is not valid."},
    {-6, "FILE_NOT_FOUND: The file or directory cannot be found."},
    {-7, "TIMED_OUT: An operation timed out."},
    {-8, "FILE_TOO_BIG: The file is larger than the operation can handle."},
    {-9, "UNEXPECTED: Something happened that the code did not expect."},
    {-10, "ACCESS_DENIED: Permission to reach the resource was refused."},
    {-11, "NOT_IMPLEMENTED: The requested operation is not implemented."},
    {-12, "INSUFFICIENT_RESOURCES: Not enough resources were available to finish the operation."},
    {-13, "OUT_OF_MEMORY: The operation ran out of memory."},
    {-14, "UPLOAD_FILE_CHANGED: A file to be uploaded changed after it was chosen."},
    {-15, "SOCKET_NOT_CONNECTED: The socket has no connection."},
    {-16, "FILE_EXISTS: The file already exists."},
    {-17, "FILE_PATH_TOO_LONG: The path or file name is too long."},
    {-18, "FILE_NO_SPACE: The disk has no space left."},
    {-19, "FILE_VIRUS_INFECTED: A virus scanner found the file infected."},
    {-20, "BLOCKED_BY_CLIENT: The client chose to block the request."},
    {-21, "NETWORK_CHANGED: The network changed."},
    {-22, "BLOCKED_BY_ADMINISTRATOR: A policy set by the administrator blocked the request."},
    {-23, "SOCKET_IS_CONNECTED: The socket already has a connection."},
    {-25, "UPLOAD_STREAM_REWIND_NOT_SUPPORTED: The upload data could not be sent again because its stream cannot be rewound."},
    {-26, "CONTEXT_SHUT_DOWN: The request context was shut down while the request was running."},
    {-27, "BLOCKED_BY_RESPONSE: The response was refused because of its own headers."},
    {-29, "CLEARTEXT_NOT_PERMITTED: Plain-text traffic is not allowed here."},
    {-30, "BLOCKED_BY_CSP: The content security policy blocked the request."},
    {-31, "H2_OR_QUIC_REQUIRED: The request needs HTTP/2 or QUIC and neither could be used."},
    {-32, "BLOCKED_BY_ORB: Opaque response blocking refused the response."},
    {-100, "CONNECTION_CLOSED: A connection was closed (corresponding to a TCP FIN)."},
    {-101, "CONNECTION_RESET: A connection was reset (corresponding to a TCP RST)."},
    {-102, "CONNECTION_REFUSED: A connection attempt was refused."},
    {-103, "CONNECTION_ABORTED: A connection timed out as a result of not receiving an ACK for data sent."},
    {-104, "CONNECTION_FAILED: A connection attempt failed."},
    {-105, "NAME_NOT_RESOLVED: The host name could not be resolved."},
    {-106, "INTERNET_DISCONNECTED: The Internet connection has been lost."},
    {-107, "SSL_PROTOCOL_ERROR: An SSL protocol error occurred."},
    {-108, "ADDRESS_INVALID: The IP address or port number is not valid."},
    {-109, "ADDRESS_UNREACHABLE: The IP address is unreachable.  This usually means that there is no route to the specified host or network."},
    {-110, "SSL_CLIENT_AUTH_CERT_NEEDED: The server wants a client certificate for authentication."},
    {-111, "TUNNEL_CONNECTION_FAILED: No tunnel could be set up through the proxy."},
    {-112, "NO_SSL_VERSIONS_ENABLED: Every SSL version has been switched off."},
    {-113, "SSL_VERSION_OR_CIPHER_MISMATCH: Client and server share no SSL version or cipher suite."},
    {-114, "SSL_RENEGOTIATION_REQUESTED: The server asked to renegotiate the SSL session."},
    {-115, "PROXY_AUTH_UNSUPPORTED: The proxy asked for an authentication scheme that is not supported."},
    {-117, "BAD_SSL_CLIENT_AUTH_CERT: The server refused the client certificate."},
    {-118, "CONNECTION_TIMED_OUT: A connection attempt timed out."},
    {-119, "HOST_RESOLVER_QUEUE_TOO_LARGE: Too many name look-ups were waiting, so this one was dropped."},
    {-120, "SOCKS_CONNECTION_FAILED: No connection could be made to the SOCKS proxy."},
    {-121, "SOCKS_CONNECTION_HOST_UNREACHABLE: The SOCKS proxy could not reach the host."},
    {-122, "ALPN_NEGOTIATION_FAILED: The protocol could not be agreed on through ALPN."},
    {-123, "SSL_NO_RENEGOTIATION: The peer sent an SSL no_renegotiation alert."},
    {-124, "WINSOCK_UNEXPECTED_WRITTEN_BYTES: The socket layer reported a different number of written bytes than asked for."},
    {-125, "SSL_DECOMPRESSION_FAILURE_ALERT: The peer sent an SSL decompression_failure alert."},
    {-126, "SSL_BAD_RECORD_MAC_ALERT: The peer sent an SSL bad_record_mac alert."},
    {-127, "PROXY_AUTH_REQUESTED: The proxy asks for authentication to set up a tunnel."},
    {-130, "PROXY_CONNECTION_FAILED: Could not create a connection to the proxy server. An error occurred either in resolving its name, or in connecting a socket to it."},
    {-131, "MANDATORY_PROXY_CONFIGURATION_FAILED: A proxy configuration that must be used could not be applied."},
    {-133, "PRECONNECT_MAX_SOCKET_LIMIT: Preconnecting stopped at the socket pool's limit."},
    {-134, "SSL_CLIENT_AUTH_PRIVATE_KEY_ACCESS_DENIED: Access to the client certificate's private key was refused."},
    {-135, "SSL_CLIENT_AUTH_CERT_NO_PRIVATE_KEY: The client certificate has no private key."},
    {-136, "PROXY_CERTIFICATE_INVALID: The HTTPS proxy presented an invalid certificate."},
    {-137, "NAME_RESOLUTION_FAILED: An error occurred when trying to do a name resolution (DNS)."},
    {-138, "NETWORK_ACCESS_DENIED: Network access was refused, for example by a firewall."},
    {-139, "TEMPORARILY_THROTTLED: The request was held back to limit the request rate."},
    {-140, "HTTPS_PROXY_TUNNEL_RESPONSE_REDIRECT: The HTTPS proxy answered a tunnel request with a redirect."},
    {-141, "SSL_CLIENT_AUTH_SIGNATURE_FAILED: The client certificate's key could not sign the handshake."},
    {-142, "MSG_TOO_BIG: The message is too large for the transport."},
    {-145, "WS_PROTOCOL_ERROR: The WebSocket protocol was violated."},
    {-147, "ADDRESS_IN_USE: The address is already in use."},
    {-148, "SSL_HANDSHAKE_NOT_COMPLETED: The SSL handshake has not finished yet."},
    {-149, "SSL_BAD_PEER_PUBLIC_KEY: The peer's public key could not be used."},
    {-150, "SSL_PINNED_KEY_NOT_IN_CERT_CHAIN: None of the keys pinned for the host is in its certificate chain."},
    {-151, "CLIENT_AUTH_CERT_TYPE_UNSUPPORTED: The server asked for a client certificate of an unsupported type."},
    {-153, "SSL_DECRYPT_ERROR_ALERT: The peer sent an SSL decrypt_error alert."},
    {-154, "WS_THROTTLE_QUEUE_TOO_LARGE: Too many WebSocket connections were waiting, so this one was refused."},
    {-156, "SSL_SERVER_CERT_CHANGED: The server's certificate changed during a renegotiation."},
    {-159, "SSL_UNRECOGNIZED_NAME_ALERT: The peer sent an SSL unrecognized_name alert."},
    {-160, "SOCKET_SET_RECEIVE_BUFFER_SIZE_ERROR: The socket's receive buffer size could not be set."},
    {-161, "SOCKET_SET_SEND_BUFFER_SIZE_ERROR: The socket's send buffer size could not be set."},
    {-162, "SOCKET_RECEIVE_BUFFER_SIZE_UNCHANGEABLE: The socket's receive buffer size stayed as it was although it was set."},
    {-163, "SOCKET_SEND_BUFFER_SIZE_UNCHANGEABLE: The socket's send buffer size stayed as it was although it was set."},
    {-164, "SSL_CLIENT_AUTH_CERT_BAD_FORMAT: The client certificate could not be imported because of its format."},
    {-166, "ICANN_NAME_COLLISION: The host name resolved to the address reserved for name collisions."},
    {-167, "SSL_SERVER_CERT_BAD_FORMAT: The server's certificate could not be parsed."},
    {-168, "CT_STH_PARSING_FAILED: A certificate transparency signed tree head could not be parsed."},
    {-169, "CT_STH_INCOMPLETE: A certificate transparency signed tree head lacks required fields."},
    {-170, "UNABLE_TO_REUSE_CONNECTION_FOR_PROXY_AUTH: The connection could not be kept for the next round of proxy authentication."},
    {-171, "CT_CONSISTENCY_PROOF_PARSING_FAILED: A certificate transparency consistency proof could not be parsed."},
    {-172, "SSL_OBSOLETE_CIPHER: The server insisted on a cipher that is no longer allowed."},
    {-173, "WS_UPGRADE: The WebSocket handshake succeeded and the stream is handed over."},
    {-174, "READ_IF_READY_NOT_IMPLEMENTED: The stream does not support reading only what is ready."},
    {-176, "NO_BUFFER_SPACE: No buffer space is available for the operation."},
    {-177, "SSL_CLIENT_AUTH_NO_COMMON_ALGORITHMS: Client certificate and server share no signature algorithm."},
    {-178, "EARLY_DATA_REJECTED: The server refused the TLS early data, so the request must be sent again."},
    {-179, "WRONG_VERSION_ON_EARLY_DATA: TLS early data was sent but the server chose another TLS version."},
    {-180, "TLS13_DOWNGRADE_DETECTED: A downgrade from TLS 1.3 was detected."},
    {-181, "SSL_KEY_USAGE_INCOMPATIBLE: The server certificate's key usage does not fit the chosen cipher."},
    {-182, "INVALID_ECH_CONFIG_LIST: The encrypted client hello configuration is not valid."},
    {-183, "ECH_NOT_NEGOTIATED: Encrypted client hello was offered but the server did not take it."},
    {-184, "ECH_FALLBACK_CERTIFICATE_INVALID: The certificate given for the encrypted client hello fallback is not valid."},
    {-200, "CERT_COMMON_NAME_INVALID: The server responded with a certificate whose common name did not match the host name."},
    {-201, "CERT_DATE_INVALID: The server responded with a certificate that, by our clock, appears to either not yet be valid or to have expired."},
    {-202, "CERT_AUTHORITY_INVALID: The server responded with a certificate that is signed by an authority we don't trust."},
    {-203, "CERT_CONTAINS_ERRORS: The server's certificate has errors in it."},
    {-204, "CERT_NO_REVOCATION_MECHANISM: There is no way to check whether the certificate has been revoked."},
    {-205, "CERT_UNABLE_TO_CHECK_REVOCATION: The certificate's revocation status could not be found out."},
    {-206, "CERT_REVOKED: The server's certificate has been revoked."},
    {-207, "CERT_INVALID: The server's certificate is not valid."},
    {-208, "CERT_WEAK_SIGNATURE_ALGORITHM: The certificate is signed with a weak algorithm."},
    {-210, "CERT_NON_UNIQUE_NAME: The certificate names a host that is not unique, such as an internal name."},
    {-211, "CERT_WEAK_KEY: The certificate's key is too weak."},
    {-212, "CERT_NAME_CONSTRAINT_VIOLATION: The certificate names a host its issuer may not certify."},
    {-213, "CERT_VALIDITY_TOO_LONG: The certificate is valid for longer than allowed."},
    {-214, "CERTIFICATE_TRANSPARENCY_REQUIRED: The certificate lacks the certificate transparency information required for the host."},
    {-215, "CERT_SYMANTEC_LEGACY: The certificate comes from a legacy Symantec authority that is no longer trusted."},
    {-217, "CERT_KNOWN_INTERCEPTION_BLOCKED: The certificate is known to be used for intercepting traffic."},
    {-219, "CERT_END: The end of the certificate error range."},
    {-300, "INVALID_URL: The URL is invalid."},
    {-301, "DISALLOWED_URL_SCHEME: The URL's scheme is not allowed here."},
    {-302, "UNKNOWN_URL_SCHEME: The URL's scheme is not known."},
    {-303, "INVALID_REDIRECT: The redirect's target is not a valid URL."},
    {-310, "TOO_MANY_REDIRECTS: Attempting to load an URL resulted in too many redirects."},
    {-311, "UNSAFE_REDIRECT: A redirect pointed to a URL that may not be redirected to."},
    {-312, "UNSAFE_PORT: The URL names a port that is blocked."},
    {-320, "INVALID_RESPONSE: The server's response could not be understood."},
    {-321, "INVALID_CHUNKED_ENCODING: The chunked transfer encoding of the response is broken."},
    {-322, "METHOD_NOT_SUPPORTED: The request method is not supported."},
    {-323, "UNEXPECTED_PROXY_AUTH: A proxy asked for authentication where none was expected."},
    {-324, "EMPTY_RESPONSE: The server closed the connection without sending any data."},
    {-325, "RESPONSE_HEADERS_TOO_BIG: The response headers are too large."},
    {-327, "PAC_SCRIPT_FAILED: The proxy auto-configuration script failed."},
    {-328, "REQUEST_RANGE_NOT_SATISFIABLE: The requested byte range cannot be served."},
    {-329, "MALFORMED_IDENTITY: The identity for authentication could not be read."},
    {-330, "CONTENT_DECODING_FAILED: The response's content encoding could not be decoded."},
    {-331, "NETWORK_IO_SUSPENDED: Network activity is suspended, for instance while the machine sleeps."},
    {-332, "SYN_REPLY_NOT_RECEIVED: A stream got data before its reply."},
    {-333, "ENCODING_CONVERSION_FAILED: Text could not be converted between encodings."},
    {-334, "UNRECOGNIZED_FTP_DIRECTORY_LISTING_FORMAT: The FTP directory listing is in an unknown format."},
    {-336, "NO_SUPPORTED_PROXIES: None of the proxies offered is supported."},
    {-337, "HTTP2_PROTOCOL_ERROR: The HTTP/2 protocol was violated."},
    {-338, "INVALID_AUTH_CREDENTIALS: The authentication credentials could not be built."},
    {-339, "UNSUPPORTED_AUTH_SCHEME: The server asked for an authentication scheme that is not supported."},
    {-340, "ENCODING_DETECTION_FAILED: The text's encoding could not be found out."},
    {-341, "MISSING_AUTH_CREDENTIALS: No credentials are available for authentication."},
    {-342, "UNEXPECTED_SECURITY_LIBRARY_STATUS: The security library reported a status that was not expected."},
    {-343, "MISCONFIGURED_AUTH_ENVIRONMENT: The authentication environment is set up wrongly."},
    {-344, "UNDOCUMENTED_SECURITY_LIBRARY_STATUS: The security library reported an undocumented status."},
    {-345, "RESPONSE_BODY_TOO_BIG_TO_DRAIN: The response body is too large to read to its end."},
    {-346, "RESPONSE_HEADERS_MULTIPLE_CONTENT_LENGTH: The response carries conflicting Content-Length headers."},
    {-347, "INCOMPLETE_HTTP2_HEADERS: The HTTP/2 headers were cut short."},
    {-348, "PAC_NOT_IN_DHCP: DHCP names no proxy auto-configuration script."},
    {-349, "RESPONSE_HEADERS_MULTIPLE_CONTENT_DISPOSITION: The response carries conflicting Content-Disposition headers."},
    {-350, "RESPONSE_HEADERS_MULTIPLE_LOCATION: The response carries conflicting Location headers."},
    {-351, "HTTP2_SERVER_REFUSED_STREAM: The HTTP/2 server refused the stream before handling it."},
    {-352, "HTTP2_PING_FAILED: An HTTP/2 ping got no answer."},
    {-354, "CONTENT_LENGTH_MISMATCH: The connection closed before the announced content length was received."},
    {-355, "INCOMPLETE_CHUNKED_ENCODING: The connection closed before the last chunk arrived."},
    {-356, "QUIC_PROTOCOL_ERROR: The QUIC protocol was violated."},
    {-357, "RESPONSE_HEADERS_TRUNCATED: The response headers were cut short by the connection closing."},
    {-358, "QUIC_HANDSHAKE_FAILED: The QUIC handshake failed."},
    {-360, "HTTP2_INADEQUATE_TRANSPORT_SECURITY: The transport security is too weak for HTTP/2."},
    {-361, "HTTP2_FLOW_CONTROL_ERROR: HTTP/2 flow control was violated."},
    {-362, "HTTP2_FRAME_SIZE_ERROR: An HTTP/2 frame had a wrong size."},
    {-363, "HTTP2_COMPRESSION_ERROR: HTTP/2 header compression failed."},
    {-364, "PROXY_AUTH_REQUESTED_WITH_NO_CONNECTION: The proxy asked for authentication but no connection is left to answer on."},
    {-365, "HTTP_1_1_REQUIRED: The server insists on HTTP/1.1."},
    {-366, "PROXY_HTTP_1_1_REQUIRED: The proxy insists on HTTP/1.1."},
    {-367, "PAC_SCRIPT_TERMINATED: The proxy auto-configuration script was stopped."},
    {-370, "INVALID_HTTP_RESPONSE: The server sent a response that is not valid HTTP."},
    {-371, "CONTENT_DECODING_INIT_FAILED: The decoder for the response's content encoding could not be set up."},
    {-372, "HTTP2_RST_STREAM_NO_ERROR_RECEIVED: The HTTP/2 server reset the stream without an error before the response ended."},
    {-375, "TOO_MANY_RETRIES: The request was retried too often."},
    {-376, "HTTP2_STREAM_CLOSED: The HTTP/2 stream was already closed."},
    {-379, "HTTP_RESPONSE_CODE_FAILURE: The server answered with an HTTP status that counts as a failure."},
    {-380, "QUIC_CERT_ROOT_NOT_KNOWN: The QUIC server's certificate chains to an unknown root."},
    {-381, "QUIC_GOAWAY_REQUEST_CAN_BE_RETRIED: The QUIC server sent GOAWAY and the request may be sent again."},
    {-382, "TOO_MANY_ACCEPT_CH_RESTARTS: The request restarted too often for client hints."},
    {-383, "INCONSISTENT_IP_ADDRESS_SPACE: The IP address space of the connection changed during the request."},
    {-384, "CACHED_IP_ADDRESS_SPACE_BLOCKED_BY_LOCAL_NETWORK_ACCESS_POLICY: A cached address lies in an address space that the local network access policy blocks."},
    {-385, "BLOCKED_BY_PRIVATE_NETWORK_ACCESS_CHECKS: The private network access checks blocked the request."},
    {-387, "DICTIONARY_LOAD_FAILED: A compression dictionary could not be loaded."},
    {-400, "CACHE_MISS: The cache holds no entry for the request."},
    {-401, "CACHE_READ_FAILURE: Reading from the cache failed."},
    {-402, "CACHE_WRITE_FAILURE: Writing to the cache failed."},
    {-403, "CACHE_OPERATION_NOT_SUPPORTED: The cache entry does not support the operation."},
    {-404, "CACHE_OPEN_FAILURE: The cache entry could not be opened."},
    {-405, "CACHE_CREATE_FAILURE: The cache entry could not be created."},
    {-406, "CACHE_RACE: Several requests raced for the same cache entry."},
    {-407, "CACHE_CHECKSUM_READ_FAILURE: The cache entry's checksum could not be read."},
    {-408, "CACHE_CHECKSUM_MISMATCH: The cache entry's checksum does not match its data."},
    {-409, "CACHE_LOCK_TIMEOUT: Waiting for the cache entry's lock took too long."},
    {-410, "CACHE_AUTH_FAILURE_AFTER_READ: A cached response needs authentication that cannot be given."},
    {-411, "CACHE_ENTRY_NOT_SUITABLE: The cache entry cannot serve this request."},
    {-412, "CACHE_DOOM_FAILURE: The cache entry could not be removed."},
    {-413, "CACHE_OPEN_OR_CREATE_FAILURE: The cache entry could be neither opened nor created."},
    {-501, "INSECURE_RESPONSE: The server's response was insecure (e.g. there was a cert error)."},
    {-502, "NO_PRIVATE_KEY_FOR_CERT: The private key of the client certificate is missing."},
    {-503, "ADD_USER_CERT_FAILED: The certificate could not be added to the user's store."},
    {-504, "INVALID_SIGNED_EXCHANGE: The signed exchange is not valid."},
    {-505, "INVALID_WEB_BUNDLE: The web bundle is not valid."},
    {-506, "TRUST_TOKEN_OPERATION_FAILED: A trust token operation failed."},
    {-507, "TRUST_TOKEN_OPERATION_SUCCESS_WITHOUT_SENDING_REQUEST: The trust token operation was answered locally, so the request was not sent."},
    {-701, "PKCS12_IMPORT_BAD_PASSWORD: The PKCS #12 file could not be imported because of a wrong password."},
    {-702, "PKCS12_IMPORT_FAILED: The PKCS #12 file could not be imported."},
    {-703, "IMPORT_CA_CERT_NOT_CA: The certificate imported as an authority is not one."},
    {-704, "IMPORT_CERT_ALREADY_EXISTS: The certificate being imported is already present."},
    {-705, "IMPORT_CA_CERT_FAILED: The authority certificate could not be imported."},
    {-706, "IMPORT_SERVER_CERT_FAILED: The server certificate could not be imported."},
    {-707, "PKCS12_IMPORT_INVALID_MAC: The PKCS #12 file has an invalid message authentication code."},
    {-708, "PKCS12_IMPORT_INVALID_FILE: The PKCS #12 file is not valid."},
    {-709, "PKCS12_IMPORT_UNSUPPORTED: The PKCS #12 file uses a feature that is not supported."},
    {-710, "KEY_GENERATION_FAILED: A key could not be generated."},
    {-712, "PRIVATE_KEY_EXPORT_FAILED: The private key could not be exported."},
    {-713, "SELF_SIGNED_CERT_GENERATION_FAILED: A self-signed certificate could not be made."},
    {-714, "CERT_DATABASE_CHANGED: The certificate database changed."},
    {-716, "CERT_VERIFIER_CHANGED: The certificate verifier's settings changed."},
    {-800, "DNS_MALFORMED_RESPONSE: The DNS server's answer could not be read."},
    {-801, "DNS_SERVER_REQUIRES_TCP: The DNS server wants the query sent over TCP."},
    {-802, "DNS_SERVER_FAILED: The DNS server reported a failure."},
    {-803, "DNS_TIMED_OUT: The DNS query timed out."},
    {-804, "DNS_CACHE_MISS: The host is not in the local DNS cache."},
    {-805, "DNS_SEARCH_EMPTY: The DNS suffix search list produced no name to look up."},
    {-806, "DNS_SORT_ERROR: The resolved addresses could not be sorted."},
    {-808, "DNS_SECURE_RESOLVER_HOSTNAME_RESOLUTION_FAILED: The host name of the secure DNS resolver could not be resolved."},
    {-809, "DNS_NAME_HTTPS_ONLY: The name may only be reached over a secure scheme."},
    {-810, "DNS_REQUEST_CANCELLED: The DNS request was cancelled."},
    {-811, "DNS_NO_MATCHING_SUPPORTED_ALPN: The host's DNS records offer no protocol the client supports."},
};

// The position of a name is its meaning: GetErrorString uses the number of a
// cef_termination_status_t as the index, so 0 gives "ABNORMAL_TERMINATION", 3 gives "PROCESS_OOM"
// and 5 gives "INTEGRITY_FAILURE". The order has to follow CEF's enumeration, whose constants
// carry the same names after a "TS_" prefix. A name inserted or removed in the middle would shift
// those after it and give wrong texts without any error. A status that CEF adds at the end needs
// only its name added at the end here, since the range check takes its limit from the table's
// size.
constexpr const char* kTerminationStatusNames[] = {
    "ABNORMAL_TERMINATION", "PROCESS_WAS_KILLED", "PROCESS_CRASHED",
    "PROCESS_OOM",          "LAUNCH_FAILED",      "INTEGRITY_FAILURE",
};

}  // namespace

// Asked of the system on each call rather than remembered, so a forked child gets its own number
// and not its parent's. CEF normally runs its browser and renderer code in separate processes, so
// the result differs between them and can tell their output apart.
int VekHelpers::getPid() {
  return getpid();
}

// Gives the calling thread's pthread handle as a number. This is not the kernel's thread id that
// tools such as top or a debugger's LWP column show. It tells apart the threads that are alive in
// one process; once a thread has ended and been joined, a later one may get the same value, and
// threads of different processes may share one. To name a thread across processes, combine it with
// getPid.
uint64_t VekHelpers::getThreadId() {
  // Relies on pthread_t being an integer type, as it is on Linux; static_cast does not turn a
  // pointer into an integer. The fixed 64-bit result keeps the return type the same whatever the
  // width of pthread_t.
  return static_cast<uint64_t>(pthread_self());
}

// Checks the form of the URI only. Whether the address exists, can be reached or is on the
// configuration's list of valid prefixes plays no part; that last question is answered by
// VekConfiguration::isUrlValid.
bool VekHelpers::UriIsValid(const std::string& uri) {
  // Decided before parsing, because CefParseURL rejects an empty string. An empty URI thus counts
  // as valid, and a caller that needs a real address has to test for emptiness itself.
  if (uri.empty())
    return true;
  // CefParseURL needs somewhere to put the components, but only its result matters here and they
  // are dropped. The text must be an absolute URL: "about:blank" parses, while "page.html" has no
  // scheme and gives false.
  CefURLParts parts;
  return CefParseURL(uri, parts);
}

// Looks up the text for a load-error code and returns it as a string of its own, which the caller
// may keep or change without touching the table. For -105 the result begins with
// "NAME_NOT_RESOLVED", and for 0 it is "NONE: Error None.", so success has a text as well and a
// non-empty result does not mean that something failed.
std::string VekHelpers::GetErrorString(cef_errorcode_t code) {
  // std::lower_bound returns the first row for which the comparison is false. As the codes
  // descend, the comparison asks whether the row's code is still greater than the wanted one; a
  // plain "less than" would fit only an ascending table. For -105, the rows from 0 down to -104
  // answer true and the row for -105 is the first to answer false. For -24, which has no row, the
  // search stops at -25, and for -900 it runs to the end of the table.
  const auto row = std::lower_bound(
      std::begin(kErrorTexts), std::end(kErrorTexts), static_cast<int>(code),
      [](const ErrorText& row, int value) { return row.code > value; });
  // The search yields the place where the code would stand, not proof that it is there, so both
  // tests are needed. The test for the end comes first because the end must not be dereferenced,
  // as would happen for -900. The equality test keeps -24 from getting the text of -25, and a
  // positive code such as 1 from getting that of 0, the first row.
  if (row != std::end(kErrorTexts) && row->code == code)
    return row->text;
  // A code without a row still gives something useful to log: -24 becomes "-24". Codes that a
  // newer CEF adds therefore work before they get a row, and the result of this overload is never
  // empty. Such a result holds no colon, unlike the texts of the table, so code that splits off
  // the name must allow for that.
  return std::to_string(static_cast<int>(code));
}

// The type of the argument alone selects between the two overloads, and the same number means
// different things in them: 0 as an error code gives "NONE: Error None.", while 0 as a termination
// status gives "ABNORMAL_TERMINATION". A plain int fits neither, since C++ does not convert an int
// to an enumeration by itself; a caller that holds one has to cast it, and the cast decides which
// table is used.
std::string VekHelpers::GetErrorString(cef_termination_status_t status) {
  const int index = static_cast<int>(status);
  // Guards the array access below against values outside the table. With six names, 0 to 5 pass,
  // while -1 and 6 give an empty string, which a caller can take as the sign of an unknown status.
  // std::size yields an unsigned number; casting it to int keeps the comparison signed.
  if (index < 0 || index >= static_cast<int>(std::size(kTerminationStatusNames)))
    return std::string();
  // The literal is copied into the returned string, so the caller gets the bare name with no
  // explaining sentence, unlike the texts for error codes.
  return kTerminationStatusNames[index];
}
