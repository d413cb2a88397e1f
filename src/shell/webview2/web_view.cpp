#include "shell/webview2/web_view.hpp"

#include <utility>

#include "platform/windows/utf8.hpp"
#include "shell/local_origin.hpp"
#include "shell/webview2/com_callback.hpp"
#include "shell/webview2/engine_text.hpp"
#include "shell/webview2/local_files.hpp"
#include "shell/webview2/request_fields.hpp"
#include "shell/webview2/web_origin.hpp"

namespace velmorant::shell::webview2 {

WebView::WebView(HWND window, const WindowSettings& settings, const LocalServer& server)
    : window_(window), settings_(settings), server_(server) {}

// A window closed while the engine was starting gets no web view, and its
// late web view is let go: closing ends the run, it never fails it.
void WebView::create(ComPtr<ICoreWebView2Environment> environment) {
    if (!IsWindow(window_)) {
        return;
    }
    environment_ = std::move(environment);
    auto handler = make_callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
        [this](HRESULT result, ICoreWebView2Controller* controller) {
            return on_created(result, controller);
        });
    const HRESULT started = environment_->CreateCoreWebView2Controller(window_, handler.Get());
    if (FAILED(started)) {
        stop_startup(started);
    }
}

void WebView::fit() {
    if (controller_) {
        RECT bounds{};
        GetClientRect(window_, &bounds);
        controller_->put_Bounds(bounds);
    }
}

HRESULT WebView::on_created(HRESULT result, ICoreWebView2Controller* controller) {
    if (!IsWindow(window_)) {
        return S_OK;
    }
    if (FAILED(result) || controller == nullptr) {
        stop_startup(FAILED(result) ? result : E_FAIL);
    }
    controller_ = ComPtr<ICoreWebView2Controller>(controller);
    fit();
    // The keys go to the page, not to the frame around it.
    if (settings_.focus) {
        controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    }
    const HRESULT got = controller_->get_CoreWebView2(view_.ReleaseAndGetAddressOf());
    if (FAILED(got) || !view_) {
        stop_startup(FAILED(got) ? got : E_FAIL);
    }
    configure();
    return S_OK;
}

// Drops from other programs (files, links, text) never navigate the till;
// the page's own drag and drop stays the engine's.
void WebView::configure() {
    if (settings_.drag_drop_enabled) {
        ComPtr<ICoreWebView2Controller4> drops;
        controller_.CopyTo(IID_ICoreWebView2Controller4,
                           reinterpret_cast<void**>(drops.GetAddressOf()));
        if (drops) {
            drops->put_AllowExternalDrop(FALSE);
        }
    }
    apply_settings();
    view_->AddScriptToExecuteOnDocumentCreated(server_.script.c_str(), nullptr);
    serve_local_origin();
    // The till has one window: a page that asks for another gets none.
    EventRegistrationToken token{};
    view_->add_NewWindowRequested(
        make_callback<ICoreWebView2NewWindowRequestedEventHandler>(
            IID_ICoreWebView2NewWindowRequestedEventHandler,
            [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
                return args->put_Handled(TRUE);
            })
            .Get(),
        &token);
    const std::string start = shell::start_address(LOCAL_ORIGIN, settings_.url);
    view_->Navigate(platform::windows::to_wide(start).c_str());
}

void WebView::apply_settings() {
    ComPtr<ICoreWebView2Settings> settings;
    if (FAILED(view_->get_Settings(settings.ReleaseAndGetAddressOf())) || !settings) {
        return;
    }
    settings->put_IsScriptEnabled(settings_.javascript_disabled ? FALSE : TRUE);
    settings->put_IsZoomControlEnabled(settings_.zoom_hotkeys_enabled ? TRUE : FALSE);
    ComPtr<ICoreWebView2Settings4> autofill;
    settings.CopyTo(IID_ICoreWebView2Settings4, reinterpret_cast<void**>(autofill.GetAddressOf()));
    if (autofill) {
        autofill->put_IsGeneralAutofillEnabled(settings_.general_autofill ? TRUE : FALSE);
    }
}

void WebView::serve_local_origin() {
    EventRegistrationToken token{};
    view_->add_NavigationStarting(
        make_callback<ICoreWebView2NavigationStartingEventHandler>(
            IID_ICoreWebView2NavigationStartingEventHandler,
            [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                LPWSTR uri = nullptr;
                args->get_Uri(&uri);
                navigation_ = take_text(uri);
                return S_OK;
            })
            .Get(),
        &token);
    for (const wchar_t* filter : LOCAL_REQUESTS) {
        view_->AddWebResourceRequestedFilter(filter, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    }
    view_->add_WebResourceRequested(
        make_callback<ICoreWebView2WebResourceRequestedEventHandler>(
            IID_ICoreWebView2WebResourceRequestedEventHandler,
            [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
                return on_request(args);
            })
            .Get(),
        &token);
}

HRESULT WebView::on_request(ICoreWebView2WebResourceRequestedEventArgs* args) {
    ComPtr<ICoreWebView2WebResourceRequest> request;
    if (FAILED(args->get_Request(request.ReleaseAndGetAddressOf())) || !request) {
        return S_OK;
    }
    const std::string uri = request_uri(request.Get());
    if (uri == IPC_ENDPOINT) {
        serve_bridge_call(server_.bridge, environment_.Get(), args, request.Get(), settings_.label);
    } else if (for_own_page(args, uri)) {
        serve_local_file(server_.assets, environment_.Get(), args, uri);
    } else {
        refuse_other_page(environment_.Get(), args);
    }
    return S_OK;
}

// The engine applies no frame rule to the shell's own answers. A request
// made while the web view shows a page of another origin comes from that
// page, a frame of it included: the shell's own pages, whose calls skip the
// permission table, are not served to it. A top-level navigation is the
// web view's own, whichever page started it: its document is served once.
bool WebView::for_own_page(ICoreWebView2WebResourceRequestedEventArgs* args,
                           const std::string& uri) {
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL;
    args->get_ResourceContext(&context);
    if (context == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT && uri == navigation_) {
        navigation_.clear();
        return true;
    }
    LPWSTR shown = nullptr;
    view_->get_Source(&shown);
    return on_served_origin(take_text(shown));
}

}  // namespace velmorant::shell::webview2
