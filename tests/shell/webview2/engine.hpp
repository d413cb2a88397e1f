#pragma once

#include <windows.h>

#include <WebView2.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "com_object.hpp"
#include "json/value.hpp"

namespace velmorant::testing::stand_in {

// The stand-in engine of one process: what the shell set, the handlers it
// gave, and the thread on which the engine raises its events, which is the
// thread that called the loader's entry: the one that runs the window's
// message loop.
class Engine {
  public:
    static Engine& instance();

    // Binds the engine to the calling thread; later calls change nothing.
    void bind_to_current_thread();
    bool on_window_thread() const { return GetCurrentThreadId() == window_thread_; }

    // Runs `work` later on the window's thread, from its message loop.
    void post(std::function<void()> work);

    // What the shell set, one JSON member per fact.
    void set(const std::string& key, json::Value value);
    void append(const std::string& key, json::Value value);
    json::Value record() const;

    // The window the shell gave the controller.
    std::atomic<HWND> parent{nullptr};

    // Kept for the process's life; touched on the window's thread only.
    ComPtr<ICoreWebView2Environment> environment;
    ComPtr<ICoreWebView2> webview;
    ComPtr<ICoreWebView2WebResourceRequestedEventHandler> resource_handler;
    ComPtr<ICoreWebView2NewWindowRequestedEventHandler> new_window_handler;
    ComPtr<ICoreWebView2NavigationStartingEventHandler> navigation_handler;
    // The address of the top-level document shown, and of the navigation
    // whose document request is still to come.
    std::wstring source = L"about:blank";
    std::wstring pending_navigation;
    std::vector<std::pair<std::wstring, COREWEBVIEW2_WEB_RESOURCE_CONTEXT>> filters;

  private:
    Engine() = default;
    static LRESULT CALLBACK run_posted(HWND window, UINT message, WPARAM w, LPARAM l);

    DWORD window_thread_ = 0;
    HWND poster_ = nullptr;
    mutable std::mutex mutex_;
    json::Object record_;
};

}  // namespace velmorant::testing::stand_in
