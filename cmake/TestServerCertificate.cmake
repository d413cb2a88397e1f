# velmorant_test_server_certificate(<name> [HOST <host>])
#
# At build time, makes a self-signed certificate for <host> (127.0.0.1 when
# not given) and its key in the current binary folder, for a loopback HTTPS
# server that a test or a benchmark starts. The certificate names the host as
# an IP address when it is one, else as a DNS name. Sets <name>_CERT and
# <name>_KEY to the two files and adds the target <name>_certificate that
# makes them. No network is involved.
include_guard(GLOBAL)

find_program(VELMORANT_OPENSSL openssl REQUIRED)

function(velmorant_test_server_certificate name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "HOST" "")
  if(NOT ARG_HOST)
    set(ARG_HOST 127.0.0.1)
  endif()
  if(ARG_HOST MATCHES "^[0-9.]+$")
    set(alt_name IP:${ARG_HOST})
  else()
    set(alt_name DNS:${ARG_HOST})
  endif()
  set(cert ${CMAKE_CURRENT_BINARY_DIR}/${name}-server.pem)
  set(key ${CMAKE_CURRENT_BINARY_DIR}/${name}-server.key)
  add_custom_command(
    OUTPUT ${cert} ${key}
    COMMAND ${VELMORANT_OPENSSL} req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1
      -nodes -days 3650 -subj /CN=${ARG_HOST} -addext subjectAltName=${alt_name}
      -keyout ${key} -out ${cert}
    COMMENT "Making the self-signed certificate of the ${name} loopback server"
    VERBATIM)
  add_custom_target(${name}_certificate DEPENDS ${cert} ${key})
  set(${name}_CERT ${cert} PARENT_SCOPE)
  set(${name}_KEY ${key} PARENT_SCOPE)
endfunction()

# velmorant_loopback_port(<variable> <salt>)
#
# One fixed port between 40000 and 49999 per build tree and salt, so that two
# build trees testing at the same time do not meet.
function(velmorant_loopback_port variable salt)
  string(MD5 hash "${CMAKE_BINARY_DIR}/${salt}")
  string(SUBSTRING ${hash} 0 4 hash)
  math(EXPR port "0x${hash} % 10000 + 40000")
  set(${variable} ${port} PARENT_SCOPE)
endfunction()
