# velmorant_pack_assets(OUTPUT <file.cpp> SOURCE_DIR <dir> APP_HOST <host[:port]>
#                       [FUNCTION <name>])
#
# At build time, packs every file below SOURCE_DIR into OUTPUT, a C++ source
# that defines velmorant::shell::<name>() (default make_packaged_assets)
# returning the files as an AssetTable. Each file is one brotli stream, keyed
# by its path below SOURCE_DIR with a leading "/". In .html files the token
# @VELMORANT_APP_HOST@ is replaced by APP_HOST first.
include_guard(GLOBAL)

find_program(VELMORANT_BROTLI brotli REQUIRED)
find_program(VELMORANT_SED sed REQUIRED)
# Cached, so that every folder sees it whichever folder included this first.
set(VELMORANT_PACK_ASSETS_STEP ${CMAKE_CURRENT_LIST_DIR}/pack_assets_step.cmake
  CACHE INTERNAL "Build step that packs one folder of files")

function(velmorant_pack_assets)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "OUTPUT;SOURCE_DIR;APP_HOST;FUNCTION" "")
  foreach(required OUTPUT SOURCE_DIR APP_HOST)
    if(NOT ARG_${required})
      message(FATAL_ERROR "velmorant_pack_assets: ${required} is required")
    endif()
  endforeach()
  if(NOT ARG_FUNCTION)
    set(ARG_FUNCTION make_packaged_assets)
  endif()
  # The host is written into the page's script (and into a sed expression):
  # anything but a host and port would change what either does.
  if(NOT ARG_APP_HOST MATCHES "^([A-Za-z0-9.-]+|\\[[0-9A-Fa-f:.]+\\])(:[0-9]+)?$")
    message(FATAL_ERROR "velmorant_pack_assets: \"${ARG_APP_HOST}\" is not a host[:port]")
  endif()

  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARG_SOURCE_DIR}/*)
  # A changed host must repack, whatever the generator remembers of commands.
  set(host_stamp ${ARG_OUTPUT}.host)
  file(CONFIGURE OUTPUT ${host_stamp} CONTENT "${ARG_APP_HOST}\n")

  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND}
      -DSOURCE_DIR=${ARG_SOURCE_DIR}
      -DOUTPUT=${ARG_OUTPUT}
      -DAPP_HOST=${ARG_APP_HOST}
      -DFUNCTION=${ARG_FUNCTION}
      -DBROTLI=${VELMORANT_BROTLI}
      -DSED=${VELMORANT_SED}
      -P ${VELMORANT_PACK_ASSETS_STEP}
    DEPENDS ${files} ${host_stamp} ${VELMORANT_PACK_ASSETS_STEP}
    COMMENT "Packing the files of ${ARG_SOURCE_DIR}"
    VERBATIM)
endfunction()
