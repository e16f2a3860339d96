#ifndef TESTS_WINDOWS_KIOSK_PAGE_H_
#define TESTS_WINDOWS_KIOSK_PAGE_H_

#include <string>

#include "tests/e2e/e2e_support.h"

// The loader page of the window tests: red, titled "Kiosk page", reporting "loaded" once it
// has loaded.
inline constexpr char kKioskPage[] = R"(<!DOCTYPE html>
<html><head><title>Kiosk page</title></head>
<body style="margin:0; background:#ff0000">
<script>addEventListener("load", () => fetch("/report?name=loaded&value=1"));</script>
</body></html>)";

// Serves the page at "/loader/"; returns its address.
std::string ServeKioskPage(e2e::LocalServer& server);

// Whether `server` was asked for the loader with `preview` as its "preview" parameter, or
// with no parameter when `preview` is null.
bool LoaderRequested(const e2e::LocalServer& server, const char* preview);

#endif  // TESTS_WINDOWS_KIOSK_PAGE_H_
