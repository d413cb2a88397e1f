# Microsoft's WebView2 SDK for the Windows program: the header WebView2.h and
# the x64 WebView2Loader.dll of one pinned version of the NuGet package
# Microsoft.Web.WebView2, fetched with the .NET SDK's own NuGet client into a
# cache of the build tree on first configure.
#
# Gives the interface target webview2_sdk (the header's folder) and
# WEBVIEW2_LOADER_DLL, the loader that ships beside velmorant.exe.
include_guard(GLOBAL)

set(WEBVIEW2_VERSION 1.0.4314.35)
set(WEBVIEW2_CACHE ${CMAKE_BINARY_DIR}/nuget-packages CACHE PATH
  "Where the NuGet client puts Microsoft.Web.WebView2")
set(WEBVIEW2_NATIVE ${WEBVIEW2_CACHE}/microsoft.web.webview2/${WEBVIEW2_VERSION}/build/native)

function(velmorant_fetch_webview2_sdk)
  find_program(DOTNET dotnet)
  if(NOT DOTNET)
    message(FATAL_ERROR "dotnet (the .NET SDK) is missing: the Windows build fetches "
      "Microsoft.Web.WebView2 ${WEBVIEW2_VERSION} with its NuGet client (see README).")
  endif()
  # The project targets the framework of the SDK at hand, which needs no
  # further download.
  execute_process(COMMAND ${DOTNET} --version OUTPUT_VARIABLE dotnet_version
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX MATCH "^[0-9]+" dotnet_major "${dotnet_version}")
  set(WEBVIEW2_FRAMEWORK net${dotnet_major}.0)
  set(project_dir ${CMAKE_BINARY_DIR}/webview2-sdk)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/webview2_sdk.csproj.in
    ${project_dir}/webview2_sdk.csproj @ONLY)
  execute_process(COMMAND ${DOTNET} restore ${project_dir}/webview2_sdk.csproj
      --packages ${WEBVIEW2_CACHE} --verbosity quiet
    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(failed)
    message(FATAL_ERROR "The NuGet client could not fetch Microsoft.Web.WebView2 "
      "${WEBVIEW2_VERSION}:\n${output}")
  endif()
endfunction()

if(NOT EXISTS ${WEBVIEW2_NATIVE}/include/WebView2.h)
  velmorant_fetch_webview2_sdk()
endif()

# The header names EventToken.h, which mingw-w64 ships as eventtoken.h.
set(shim ${CMAKE_BINARY_DIR}/webview2-shim)
file(CONFIGURE OUTPUT ${shim}/EventToken.h CONTENT "#include <eventtoken.h>\n")
add_library(webview2_sdk INTERFACE)
target_include_directories(webview2_sdk SYSTEM INTERFACE ${WEBVIEW2_NATIVE}/include ${shim})
set(WEBVIEW2_LOADER_DLL ${WEBVIEW2_NATIVE}/x64/WebView2Loader.dll)
