# Cross-compiling for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu. The target's
# libraries and headers come from /usr/aarch64-linux-gnu, and every test runs under
# qemu-aarch64 (qemu-user) with that tree as its root for the dynamic loader.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)     # GoogleTest's sources build C as well
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)    # tools run on the host
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)     # libraries and headers of the target only
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
