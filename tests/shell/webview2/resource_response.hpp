#pragma once

#include <windows.h>

#include <WebView2.h>

#include <string>

#include "com_object.hpp"

namespace velmorant::testing::stand_in {

// What the shell put into a response of the environment's.
struct ResponseParts {
    ComPtr<IStream> content;
    int status = 0;
    std::wstring reason;
    // "Name: value" lines, as the shell wrote them.
    std::wstring headers;
};

ComPtr<ICoreWebView2WebResourceResponse> make_response(IStream* content, int status, LPCWSTR reason,
                                                       LPCWSTR headers);

// The parts of a response that the environment made; null for any other
// object.
const ResponseParts* response_parts(ICoreWebView2WebResourceResponse* response);

}  // namespace velmorant::testing::stand_in
