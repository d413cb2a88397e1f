/*
 * Makes the responses the shell creates through the environment and lets the engine read them
 * back. make_response stores the parts in a Response, and response_parts recovers them by
 * dynamic_cast, so only objects from make_response can be read.
 */
#include "resource_response.hpp"

namespace velmorant::testing::stand_in {

namespace {

// The engine reads a response itself; the shell only makes and hands it.
class Response : public ComObject<ICoreWebView2WebResourceResponse> {
  public:
    explicit Response(ResponseParts parts)
        : ComObject({&IID_ICoreWebView2WebResourceResponse}), parts_(std::move(parts)) {}

    const ResponseParts& parts() const { return parts_; }

    STAND_IN_NOT_IMPLEMENTED(get_Content, IStream**)
    STAND_IN_NOT_IMPLEMENTED(put_Content, IStream*)
    STAND_IN_NOT_IMPLEMENTED(get_Headers, ICoreWebView2HttpResponseHeaders**)
    STAND_IN_NOT_IMPLEMENTED(get_StatusCode, int*)
    STAND_IN_NOT_IMPLEMENTED(put_StatusCode, int)
    STAND_IN_NOT_IMPLEMENTED(get_ReasonPhrase, LPWSTR*)
    STAND_IN_NOT_IMPLEMENTED(put_ReasonPhrase, LPCWSTR)

  private:
    ResponseParts parts_;
};

}  // namespace

ComPtr<ICoreWebView2WebResourceResponse> make_response(IStream* content, int status, LPCWSTR reason,
                                                       LPCWSTR headers) {
    // A null reason or headers becomes empty text; a null content stays null and reads back as an
    // empty body.
    return make_object<Response>(
        ResponseParts{content, status, reason ? reason : L"", headers ? headers : L""});
}

const ResponseParts* response_parts(ICoreWebView2WebResourceResponse* response) {
    const auto* made = dynamic_cast<const Response*>(response);
    return made ? &made->parts() : nullptr;
}

}  // namespace velmorant::testing::stand_in
