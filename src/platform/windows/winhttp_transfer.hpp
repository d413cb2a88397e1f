#pragma once

#include <windows.h>
#include <winhttp.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/https_transfer.hpp"
#include "platform/windows/owned_handle.hpp"

namespace velmorant::platform::windows {

using Internet = OwnedHandle<void, WinHttpCloseHandle>;

// "{url}: {what}: {system text}" for a WinHTTP failure with `code`; Wine
// reports some time-outs as the socket's WSAETIMEDOUT, named alike.
std::string failure_text(const std::string& url, DWORD code);

// One WinHTTP request whose response's headers are in, a redirect not
// followed; its body handed out as it arrives, each wait bounded by what is
// left of the whole-request deadline.
class WinHttpTransfer : public HttpsTransfer {
  public:
    WinHttpTransfer(Internet connection, Internet request, std::string url, HttpsDeadline deadline);

  protected:
    int_type underflow() override;

  private:
    void fail(DWORD code);
    // The bytes that have arrived, waiting while none has; 0 at the end.
    std::optional<DWORD> wait_for_data();

    Internet connection_;
    Internet request_;
    std::string url_;
    HttpsDeadline deadline_;
    std::vector<char> buffer_;
    // The length that the response announced, and what has arrived of it.
    std::optional<std::uint64_t> announced_;
    std::uint64_t received_ = 0;
    bool ended_ = false;
};

}  // namespace velmorant::platform::windows
