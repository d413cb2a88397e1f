#pragma once

#include <string>
#include <string_view>

namespace velmorant::shell {

// The script injected at document start into every frame. It defines
// `window.velmorant.invoke(name, args)`: `args` is an optional JSON value
// (an object of named arguments) or raw bytes (an ArrayBuffer or a view of
// one); the promise resolves with the JSON answer or rejects with the failure
// text itself, and never settles for a call that the shell dropped. Every
// call carries `invoke_key` to `endpoint`, the backend's request endpoint.
std::string bridge_script(std::string_view invoke_key, std::string_view endpoint);

}  // namespace velmorant::shell
