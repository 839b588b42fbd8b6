# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows with Debian's MinGW-w64 compiler of the posix thread
# model (g++-mingw-w64-x86-64-posix), which std::thread needs:
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=windows/mingw-w64-x86_64.cmake
# The build makes twinwatch-cli.exe alone, linked statically (CMakeLists.txt, WIN32), and
# runs its tests under Wine (tests/windows/).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(twinwatch_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${twinwatch_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${twinwatch_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${twinwatch_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${twinwatch_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows 10 and later: the calls the program makes are there.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
