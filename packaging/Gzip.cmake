# SPDX-License-Identifier: GPL-3.0-or-later
# twinwatch_gzip(SOURCE OUTPUT): makes OUTPUT, SOURCE compressed as Debian packages want
# it (gzip -9n: best compression, no file name nor time stamp, so that the same source
# gives the same bytes), as part of the default build.
include_guard(GLOBAL)
find_program(TWINWATCH_GZIP gzip REQUIRED)

function(twinwatch_gzip source output)
  get_filename_component(name "${output}" NAME_WLE)
  get_filename_component(folder "${output}" DIRECTORY)
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${folder}/${name}"
    COMMAND "${TWINWATCH_GZIP}" -9nf "${folder}/${name}"
    DEPENDS "${source}"
    VERBATIM)
  file(RELATIVE_PATH target "${CMAKE_BINARY_DIR}" "${output}")
  string(MAKE_C_IDENTIFIER "gzip_${target}" target)
  add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()
