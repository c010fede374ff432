# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit ARM Linux with Debian's cross compiler (crossbuild-essential-arm64)
# and the arm64 libraries of multiarch (libmpfr-dev:arm64, libgtest-dev:arm64); the tests run
# under qemu-user. There long double is binary128, so the portable extended type is chosen.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Headers and libraries of the target only; programs (bash, cmp) of the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs load the arm64 libraries of multiarch (/lib/aarch64-linux-gnu: libc6:arm64,
# libstdc++6:arm64, libmpfr6:arm64). No -L prefix: with one, qemu hangs in a thread's start.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
