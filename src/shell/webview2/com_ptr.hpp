#pragma once

#include <windows.h>
#include <wrl/client.h>

namespace velmorant::shell::webview2 {

// Owns one reference to a COM object, given back when the holder goes.
// Interfaces are queried with their explicit IID (CopyTo), since the
// engine's header declares no __uuidof for them.
using Microsoft::WRL::ComPtr;

}  // namespace velmorant::shell::webview2
