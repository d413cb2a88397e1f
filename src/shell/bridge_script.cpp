/*
 * Assembles the injected bridge script. It opens an immediately invoked function and writes one
 * const line for each value the page needs. The fixed INVOKE body then defines window.velmorant
 * and closes the function. The key, header names, endpoint and bytes type are written as
 * JSON-quoted strings, so any character in them stays inside a string literal. The dropped status
 * is written as a bare number, which the script compares with the response status.
 */
#include "shell/bridge_script.hpp"

#include "json/writer.hpp"
#include "shell/bridge_protocol.hpp"

namespace velmorant::shell {

namespace {

// Between the constants below and the definition of `window.velmorant`.
constexpr std::string_view INVOKE = R"js(
  const send = (name, args) => {
    let body;
    let type = bytesType;
    if (args instanceof ArrayBuffer) {
      body = new Uint8Array(args);
    } else if (ArrayBuffer.isView(args)) {
      body = new Uint8Array(args.buffer, args.byteOffset, args.byteLength);
    } else {
      body = JSON.stringify(args === undefined ? {} : args);
      type = "application/json";
    }
    return fetch(endpoint, {
      method: "POST",
      headers: {
        "Content-Type": type,
        [keyHeader]: key,
        [commandHeader]: encodeURIComponent(String(name)),
      },
      body,
    });
  };
  const invoke = async (name, args) => {
    let response;
    try {
      response = await send(name, args);
    } catch (error) {
      throw String(error?.message ?? error);
    }
    if (response.status === droppedStatus) {
      // The shell dropped the call: it is never answered.
      return new Promise(() => {});
    }
    const text = await response.text();
    if (response.ok) {
      return JSON.parse(text);
    }
    throw text;
  };
  Object.defineProperty(window, "velmorant", { value: Object.freeze({ invoke }), enumerable: true });
})();
)js";

// Example: constant("key", "ab") yields the line `  const key = "ab";` followed by a newline.
std::string constant(std::string_view name, std::string_view value) {
    return "  const " + std::string(name) + " = " + json::quote(value) + ";\n";
}

}  // namespace

std::string bridge_script(std::string_view invoke_key, std::string_view endpoint) {
    // The constants must precede INVOKE, whose closures refer to them by these names and which
    // closes the function opened here.
    return "(() => {\n" + constant("key", invoke_key) + constant("keyHeader", INVOKE_KEY_HEADER) +
           constant("commandHeader", COMMAND_HEADER) + constant("endpoint", endpoint) +
           constant("bytesType", BYTES_CONTENT_TYPE) +
           "  const droppedStatus = " + std::to_string(DROPPED_STATUS) + ";\n" +
           std::string(INVOKE);
}

}  // namespace velmorant::shell
