# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the header that holds the html report's style sheet and script as C++ string
# literals, with their SHA-256 in base64: the page's Content-Security-Policy names these
# hashes, so that the browser runs this script and applies this style and nothing else.
# Run as a script: cmake -DCSS=... -DJS=... -DOUT=... -P HtmlReport.cmake

# Base64 of the bytes a string of hexadecimal digits spells.
function(twinwatch_hex_base64 hex result)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(text "")
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} 6 chunk)
    string(LENGTH "${chunk}" digits)
    # Three bytes give four characters; a last one or two bytes are padded with "=".
    math(EXPR value "0x${chunk} << (4 * (6 - ${digits}))")
    math(EXPR characters "${digits} / 2 + 1")
    foreach(shift 18 12 6 0)
      if(characters GREATER 0)
        math(EXPR index "(${value} >> ${shift}) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 character)
        string(APPEND text "${character}")
        math(EXPR characters "${characters} - 1")
      else()
        string(APPEND text "=")
      endif()
    endforeach()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

function(twinwatch_asset name file)
  file(READ "${file}" content)
  if(content MATCHES "\\)twinwatch\"")
    message(FATAL_ERROR "${file} holds the end mark of its C++ string literal")
  endif()
  string(SHA256 hash "${content}")
  twinwatch_hex_base64("${hash}" base64)
  set(asset_${name} "${content}" PARENT_SCOPE)
  set(asset_${name}_hash "sha256-${base64}" PARENT_SCOPE)
endfunction()

twinwatch_asset(css "${CSS}")
twinwatch_asset(js "${JS}")
set(header "// Made from reports/HtmlReport.css and reports/HtmlReport.js by reports/HtmlReport.cmake.
#pragma once

namespace tw::reports::html_assets {

inline constexpr const char Style[] = R\"twinwatch(${asset_css})twinwatch\";
inline constexpr const char StyleHash[] = \"${asset_css_hash}\";
inline constexpr const char Script[] = R\"twinwatch(${asset_js})twinwatch\";
inline constexpr const char ScriptHash[] = \"${asset_js_hash}\";

} // namespace tw::reports::html_assets
")
file(WRITE "${OUT}" "${header}")
