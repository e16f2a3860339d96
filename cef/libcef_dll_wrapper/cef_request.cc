/*
 * Forwards the creation of requests, post data, responses and streams to the framework's entry
 * point table. The factories of several API classes share this file, and they keep no state
 * between calls.
 */
#include "include/cef_request.h"

#include "include/cef_response.h"
#include "include/cef_stream.h"
#include "libcef_dll_wrapper/entry_points.h"

using cef_wrapper::EntryPoints;

CefRefPtr<CefRequest> CefRequest::Create() {
  return EntryPoints().create_request();
}

CefRefPtr<CefPostData> CefPostData::Create() {
  return EntryPoints().create_post_data();
}

CefRefPtr<CefPostDataElement> CefPostDataElement::Create() {
  return EntryPoints().create_post_data_element();
}

CefRefPtr<CefResponse> CefResponse::Create() {
  return EntryPoints().create_response();
}

CefRefPtr<CefStreamReader> CefStreamReader::CreateForFile(const CefString& file_name) {
  return EntryPoints().create_stream_reader_for_file(file_name);
}

// The pointer is passed on as it is, with no copy made on this side.
CefRefPtr<CefStreamReader> CefStreamReader::CreateForData(void* data, size_t size) {
  return EntryPoints().create_stream_reader_for_data(data, size);
}

CefRefPtr<CefStreamWriter> CefStreamWriter::CreateForFile(const CefString& file_name) {
  return EntryPoints().create_stream_writer_for_file(file_name);
}

// Lets the client's own CefWriteHandler stand behind the writer, where CreateForFile names a file.
CefRefPtr<CefStreamWriter> CefStreamWriter::CreateForHandler(CefRefPtr<CefWriteHandler> handler) {
  return EntryPoints().create_stream_writer_for_handler(handler);
}
