# Cross build for 64-bit Windows with Debian's mingw-w64 compilers of the
# posix thread model (std::thread and std::mutex need it); the tests run
# under Wine through CTest. The GTK shell is left out of a Windows build.
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's runtime (libstdc++, libgcc, winpthread) is linked in, so an
# executable runs on a Windows or in a Wine prefix that has no mingw DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Every Windows program that CTest starts runs under Wine, in a prefix of the
# build tree's own (see wine_run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR
  ${CMAKE_CURRENT_LIST_DIR}/wine_run.sh /usr/lib/wine/wine64 ${CMAKE_BINARY_DIR}/wine-prefix)
