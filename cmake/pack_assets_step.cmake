# The build step of velmorant_pack_assets (PackAssets.cmake): run with
# cmake -DSOURCE_DIR= -DOUTPUT= -DAPP_HOST= -DFUNCTION= -DBROTLI= -DSED= -P.
cmake_minimum_required(VERSION 3.25)

set(staging ${OUTPUT}.files)
file(REMOVE_RECURSE ${staging})

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "no files to pack in ${SOURCE_DIR}")
endif()

string(REPEAT "[0-9a-f]" 32 sixteen_bytes)
set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS files)
  set(plain ${staging}/${file})
  get_filename_component(dir ${plain} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  if(file MATCHES "\\.html$")
    # sed keeps every byte else; file(READ) would drop the carriage returns.
    execute_process(
      COMMAND ${SED} "s/@VELMORANT_APP_HOST@/${APP_HOST}/g"
      INPUT_FILE ${SOURCE_DIR}/${file}
      OUTPUT_FILE ${plain}
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "could not put the host into ${file}")
    endif()
  else()
    file(COPY_FILE ${SOURCE_DIR}/${file} ${plain})
  endif()

  execute_process(
    COMMAND ${BROTLI} --quality=11 --force --output=${plain}.br ${plain}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "brotli failed on ${plain}")
  endif()

  file(READ ${plain}.br hex HEX)
  string(REGEX REPLACE "(${sixteen_bytes})" "\\1\n    " hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "constexpr std::uint8_t ASSET_${index}[] = {\n    ${bytes}\n};\n")

  string(REPLACE "\\" "\\\\" key "/${file}")
  string(REPLACE "\"" "\\\"" key "${key}")
  string(APPEND entries "    {\"${key}\", ASSET_${index}, sizeof ASSET_${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE ${OUTPUT} "// Made by the build from ${SOURCE_DIR}; edits are overwritten.
#include <cstdint>

#include \"shell/packaged_assets.hpp\"

namespace velmorant::shell {

namespace {

${arrays}
constexpr CompressedAsset ASSETS[] = {
${entries}};

}  // namespace

AssetTable ${FUNCTION}() { return AssetTable(ASSETS); }

}  // namespace velmorant::shell
")
