#pragma once

#include <array>
#include <string_view>

#include "shell/local_origin.hpp"

namespace velmorant::shell::webview2 {

// The engine lets the shell answer requests for a host of its own through
// its resource-request event, so the packaged files are served on plain
// http, under a name of the loopback-only .localhost domain.
inline constexpr std::string_view LOCAL_HOST = "velmorant.localhost";
inline constexpr std::array LOCAL_SCHEMES = {std::string_view("http"), std::string_view("https")};
inline constexpr shell::LocalOrigin LOCAL_ORIGIN{LOCAL_SCHEMES, LOCAL_HOST};
// Every request of the web view that the shell answers.
inline constexpr wchar_t LOCAL_REQUESTS[] = L"http://velmorant.localhost/*";

// Pages reach the shell by POSTing to this address of the local origin, one
// request per call.
inline constexpr std::string_view IPC_ENDPOINT = "http://velmorant.localhost/velmorant-ipc/invoke";

}  // namespace velmorant::shell::webview2
