# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack (CPACK_POST_BUILD_SCRIPTS) on the packages it made, before they are copied
# into the build folder: finishes each -dbgsym package as Debian's own are made.
#  - md5sums names the files relative to the package's root (CPack 3.25 writes the
#    paths of its staging folder there, which dpkg --verify and debsums then miss);
#  - the debugging symbols have their sections compressed and mode 0644;
#  - usr/share/doc/<package>-dbgsym is a link to the documentation of the package it
#    belongs to, which holds the copyright file and the changelog.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-dbgsym_[^/]*\\.ddeb$")
    continue()
  endif()
  foreach(tool dpkg-deb objcopy)
    string(TOUPPER "${tool}" variable)
    string(REPLACE "-" "_" variable "CPACK_TWINWATCH_${variable}")
    if(NOT ${variable})
      message(FATAL_ERROR "FixDebugPackages.cmake: ${tool} was not found when the build was configured")
    endif()
  endforeach()
  set(root "${package}.root")
  file(REMOVE_RECURSE "${root}")
  execute_process(COMMAND "${CPACK_TWINWATCH_DPKG_DEB}" --raw-extract "${package}" "${root}"
    RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "FixDebugPackages.cmake: dpkg-deb cannot unpack ${package}: ${error}")
  endif()

  file(GLOB_RECURSE debug_files LIST_DIRECTORIES false "${root}/usr/lib/debug/*.debug")
  foreach(file IN LISTS debug_files)
    execute_process(COMMAND "${CPACK_TWINWATCH_OBJCOPY}" --compress-debug-sections "${file}"
      RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "FixDebugPackages.cmake: objcopy cannot compress ${file}: ${error}")
    endif()
    file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()

  file(STRINGS "${root}/DEBIAN/control" name_line REGEX "^Package: ")
  string(REGEX REPLACE "^Package: " "" name "${name_line}")
  string(REGEX REPLACE "-dbgsym$" "" owner "${name}")
  file(MAKE_DIRECTORY "${root}/usr/share/doc")
  file(CREATE_LINK "${owner}" "${root}/usr/share/doc/${name}" SYMBOLIC)

  # md5sums and Installed-Size (KiB, each file rounded up) from the files themselves.
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/usr/*")
  list(SORT files)
  set(md5sums "")
  set(kib 0)
  foreach(file IN LISTS files)
    if(IS_SYMLINK "${root}/${file}")
      continue()
    endif()
    file(MD5 "${root}/${file}" sum)
    string(APPEND md5sums "${sum}  ${file}\n")
    file(SIZE "${root}/${file}" bytes)
    math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
  endforeach()
  file(WRITE "${root}/DEBIAN/md5sums" "${md5sums}")
  file(READ "${root}/DEBIAN/control" control)
  string(REGEX REPLACE "Installed-Size: [0-9]+" "Installed-Size: ${kib}" control "${control}")
  file(WRITE "${root}/DEBIAN/control" "${control}")

  execute_process(COMMAND "${CPACK_TWINWATCH_DPKG_DEB}" --root-owner-group -Zxz --build "${root}" "${package}"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "FixDebugPackages.cmake: dpkg-deb cannot pack ${package} again: ${error}")
  endif()
  file(REMOVE_RECURSE "${root}")
endforeach()
