# velmorant_library(<folder> [DEPENDS <folder>...] [SOURCES <file>...])
#
# One folder of src/ as one library, velmorant_<folder> ("/" becomes "_"):
# static with SOURCES, header-only without. Its code includes its own headers
# as "<folder>/<file>.hpp". Each library gets an include root of its own that
# holds its folder alone, and sees only the roots of the folders it depends
# on, so that including a folder that is not below it fails the build.
include_guard(GLOBAL)

function(velmorant_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "DEPENDS;SOURCES")
  string(REPLACE "/" "_" name ${folder})
  set(root ${CMAKE_BINARY_DIR}/include_roots/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  set(target velmorant_${name})
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${root})
  foreach(dependency ${ARG_DEPENDS})
    string(REPLACE "/" "_" dependency ${dependency})
    target_link_libraries(${target} ${scope} velmorant_${dependency})
  endforeach()
endfunction()
