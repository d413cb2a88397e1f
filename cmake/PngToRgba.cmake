# velmorant_png_to_rgba(<output.inc> <image.png>)
#
# At build time, writes the pixels of an 8-bit RGBA PNG as a C++ list of
# bytes (red, green, blue, alpha, rows from the top) with tools/png_to_rgba.py.
include_guard(GLOBAL)

find_program(VELMORANT_PYTHON3 python3 REQUIRED)

function(velmorant_png_to_rgba output image)
  add_custom_command(OUTPUT ${output}
    COMMAND ${VELMORANT_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/png_to_rgba.py ${image} ${output}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/png_to_rgba.py ${image}
    COMMENT "Decoding ${image}"
    VERBATIM)
endfunction()
