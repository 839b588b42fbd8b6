# SPDX-License-Identifier: GPL-3.0-or-later
# twinwatch_gzip(SOURCE OUTPUT [MAN_PAGE]): makes OUTPUT, SOURCE compressed as Debian
# packages want it (gzip -9n: best compression, no file name nor time stamp, so that the
# same source gives the same bytes), as part of the default build.
include_guard(GLOBAL)
find_program(TWINWATCH_GZIP gzip REQUIRED)

# With MAN_PAGE, the page's .TH line gets the project() version on the way
# (packaging/ManPage.cmake).
function(twinwatch_gzip source output)
  cmake_parse_arguments(PARSE_ARGV 2 GZIP "MAN_PAGE" "" "")
  get_filename_component(name "${output}" NAME_WLE)
  get_filename_component(folder "${output}" DIRECTORY)
  if(GZIP_MAN_PAGE)
    set(copy ${CMAKE_COMMAND} -DSOURCE=${source} -DOUTPUT=${folder}/${name} -DVERSION=${PROJECT_VERSION}
      -P ${PROJECT_SOURCE_DIR}/packaging/ManPage.cmake)
    set(script ${PROJECT_SOURCE_DIR}/packaging/ManPage.cmake)
  else()
    set(copy ${CMAKE_COMMAND} -E copy "${source}" "${folder}/${name}")
    set(script "")
  endif()
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND ${copy}
    COMMAND "${TWINWATCH_GZIP}" -9nf "${folder}/${name}"
    DEPENDS "${source}" ${script}
    VERBATIM)
  file(RELATIVE_PATH target "${CMAKE_BINARY_DIR}" "${output}")
  string(MAKE_C_IDENTIFIER "gzip_${target}" target)
  add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()
