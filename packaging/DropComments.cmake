# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged files before the packages are
# made: removes the .comment and .note sections from every ELF file, as Debian's
# dh_strip does. The compiler and the C runtime's start files write their version into
# .comment, which a program does not need. CPack then moves the debugging symbols into
# the -dbgsym packages and strips the programs.
if(NOT CPACK_TEMPORARY_DIRECTORY OR NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "DropComments.cmake: no staging folder (CPACK_TEMPORARY_DIRECTORY) to work on")
endif()
if(NOT CPACK_TWINWATCH_OBJCOPY)
  message(FATAL_ERROR "DropComments.cmake: no objcopy (CPACK_TWINWATCH_OBJCOPY); install binutils and configure again")
endif()

file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  execute_process(COMMAND "${CPACK_TWINWATCH_OBJCOPY}" --remove-section=.comment --remove-section=.note "${file}"
    RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "DropComments.cmake: objcopy failed on ${file}: ${error}")
  endif()
endforeach()
