# velmorant_test_shell(<target> PAGES <dir> HOST <host:port> CERTIFICATE <name>
#                      [SOURCES <file>...] [EXCLUDE_FROM_ALL])
#
# The shell built again for a test or a benchmark: the files of PAGES packed
# in place of the program's own, HOST as both server hosts, and the
# certificate made by velmorant_test_server_certificate(<name>) trusted for
# it. SOURCES default to the program's own entry point.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/PackAssets.cmake)

function(velmorant_test_shell target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "EXCLUDE_FROM_ALL" "PAGES;HOST;CERTIFICATE" "SOURCES")
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${VELMORANT_ENTRY_SOURCES})
  endif()
  set(exclude "")
  if(ARG_EXCLUDE_FROM_ALL)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  set(assets ${CMAKE_CURRENT_BINARY_DIR}/${target}_assets.cpp)
  velmorant_pack_assets(OUTPUT ${assets} SOURCE_DIR ${ARG_PAGES} APP_HOST ${ARG_HOST})
  add_executable(${target} ${exclude} ${ARG_SOURCES} ${assets})
  target_link_libraries(${target} PRIVATE velmorant_app velmorant_shell_webkitgtk)
  velmorant_build_hosts(${target} ${ARG_HOST} ${ARG_HOST} ${${ARG_CERTIFICATE}_CERT})
  add_dependencies(${target} ${ARG_CERTIFICATE}_certificate)
endfunction()
