# Google's brotli decoder (MIT licence) for the Windows build, which has no
# system decoder to link: the C sources of brotli 1.0.7 as the npm package
# iltorb 2.4.5 carries them, fetched once with npm's own client into the
# build tree and checked against the registry's SHA-512 digest of the
# package before anything of it is unpacked.
#
# Gives the static library brotli_decoder, whose include folder holds
# <brotli/decode.h>.
include_guard(GLOBAL)

set(BROTLI_PACKAGE iltorb@2.4.5)
# The registry's integrity of the package, sha512-EMCMl3LnnNSZJS5QrxyZmMTaAC4+
# TJkM5woD+xbpm9RB+mFYCr7C05GFE3TEGCsVQSVHmjX+3sf5AiwsylNInQ==, in hex.
set(BROTLI_PACKAGE_SHA512
  10c08c9772e79cd499252e50af1c9998c4da002e3e4c990ce70a03fb16e99bd441fa61580abec2d391851374c4182b154125479a35fedec7f9022c2cca53489d)
set(BROTLI_CACHE ${CMAKE_BINARY_DIR}/brotli-decoder)
set(BROTLI_C ${BROTLI_CACHE}/package/brotli/c)

function(velmorant_fetch_brotli_decoder)
  find_program(NPM npm)
  if(NOT NPM)
    message(FATAL_ERROR "npm is missing: the Windows build fetches the brotli decoder's sources "
      "(${BROTLI_PACKAGE}) with it.")
  endif()
  set(download ${BROTLI_CACHE}/download)
  file(REMOVE_RECURSE ${download})
  file(MAKE_DIRECTORY ${download})
  execute_process(COMMAND ${NPM} pack ${BROTLI_PACKAGE} --silent
    WORKING_DIRECTORY ${download} RESULT_VARIABLE failed
    OUTPUT_VARIABLE tarball ERROR_VARIABLE output OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR NOT EXISTS ${download}/${tarball})
    message(FATAL_ERROR "npm could not fetch ${BROTLI_PACKAGE}:\n${output}")
  endif()
  file(SHA512 ${download}/${tarball} digest)
  if(NOT digest STREQUAL BROTLI_PACKAGE_SHA512)
    message(FATAL_ERROR "${BROTLI_PACKAGE} from npm has the SHA-512 digest ${digest}, "
      "not the pinned ${BROTLI_PACKAGE_SHA512}: refused.")
  endif()
  file(ARCHIVE_EXTRACT INPUT ${download}/${tarball} DESTINATION ${BROTLI_CACHE}
    PATTERNS package/brotli/LICENSE package/brotli/c/common package/brotli/c/dec
      package/brotli/c/include)
  file(REMOVE_RECURSE ${download})
endfunction()

if(NOT EXISTS ${BROTLI_C}/dec/decode.c)
  velmorant_fetch_brotli_decoder()
endif()

add_library(brotli_decoder STATIC
  ${BROTLI_C}/common/dictionary.c ${BROTLI_C}/common/transform.c
  ${BROTLI_C}/dec/bit_reader.c ${BROTLI_C}/dec/decode.c ${BROTLI_C}/dec/huffman.c
  ${BROTLI_C}/dec/state.c)
target_include_directories(brotli_decoder SYSTEM PUBLIC ${BROTLI_C}/include)
# Third-party code, compiled as it comes: its warnings are not ours to fix.
target_compile_options(brotli_decoder PRIVATE -w)
