# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the manual page SOURCE to OUTPUT with the version of its .TH line (its fourth
# field, "Twinwatch X.Y.Z") set to VERSION, the project() version, so that the pages
# name the version of the programs they come with.
#
#   cmake -DSOURCE=<page> -DOUTPUT=<page> -DVERSION=<version> -P packaging/ManPage.cmake
file(READ "${SOURCE}" page)
string(REGEX MATCH "\n\\.TH [^\n]*" th "\n${page}")
if(NOT th MATCHES "^\n\\.TH [^ ]+ [^ ]+ \"[^\"]*\" \"Twinwatch [^\"]*\"")
  message(FATAL_ERROR "${SOURCE}: no .TH line of the form .TH NAME 1 \"DATE\" \"Twinwatch VERSION\" ...")
endif()
string(REGEX REPLACE "(\n\\.TH [^ ]+ [^ ]+ \"[^\"]*\" )\"Twinwatch [^\"]*\"" "\\1\"Twinwatch ${VERSION}\"" page "\n${page}")
string(SUBSTRING "${page}" 1 -1 page)
file(WRITE "${OUTPUT}" "${page}")
