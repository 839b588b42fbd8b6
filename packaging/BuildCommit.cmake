# SPDX-License-Identifier: GPL-3.0-or-later
# Writes OUTPUT, the header that tells --version the git commit the programs were built
# from. Runs at every build; the header is rewritten only when its text changes, so that
# only the two files that include it are compiled again after a commit.
#
#   cmake -DSOURCE_DIR=<checkout> -DOUTPUT=<header> -P packaging/BuildCommit.cmake
#
# Without git, or when SOURCE_DIR is no git checkout of its own (an unpacked source
# archive, even inside some other repository), the header names no commit.
foreach(name SOURCE_DIR OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "BuildCommit.cmake needs -D${name}=...")
  endif()
endforeach()

set(suffix "")
find_program(TWINWATCH_GIT git)
if(TWINWATCH_GIT)
  # Read-only questions; also when the checkout belongs to another user than the build
  # (a build as root of a user's checkout), which git refuses without safe.directory.
  file(REAL_PATH "${SOURCE_DIR}" source)
  set(git "${TWINWATCH_GIT}" -c "safe.directory=${source}" -C "${source}")
  execute_process(COMMAND ${git} rev-parse --show-toplevel
    RESULT_VARIABLE status OUTPUT_VARIABLE top ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(status EQUAL 0 AND top)
    file(REAL_PATH "${top}" top)
  endif()
  if(status EQUAL 0 AND top STREQUAL source)
    execute_process(COMMAND ${git} rev-parse --short=12 HEAD
      RESULT_VARIABLE status OUTPUT_VARIABLE commit ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(status EQUAL 0 AND commit MATCHES "^[0-9a-f]+$")
      # Changes to tracked files only; GIT_OPTIONAL_LOCKS=0 keeps git status from
      # refreshing the index, which may be in use by whoever works in the checkout.
      execute_process(COMMAND ${CMAKE_COMMAND} -E env GIT_OPTIONAL_LOCKS=0
        ${git} status --porcelain --untracked-files=no
        RESULT_VARIABLE status OUTPUT_VARIABLE changes ERROR_QUIET)
      if(status EQUAL 0 AND changes STREQUAL "")
        set(suffix " (git ${commit})")
      elseif(status EQUAL 0)
        set(suffix " (git ${commit}, modified)")
      endif()
    endif()
  endif()
endif()

string(CONCAT text
  "// Written by packaging/BuildCommit.cmake at every build; edits are lost.\n"
  "#pragma once\n"
  "// What --version shows after the version: the git commit the program was built from,\n"
  "// with \", modified\" when tracked files had uncommitted changes; empty when it was not\n"
  "// built from a git checkout.\n"
  "#define TWINWATCH_COMMIT_SUFFIX \"${suffix}\"\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
