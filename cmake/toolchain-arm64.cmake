# Cross-builds for 64-bit ARM Linux (the phone's CPU) with Debian's aarch64-linux-gnu
# compilers and the :arm64 -dev packages; scripts/arm64.sh uses it inside its chroot.
# Programs built here (tests, and their discovery at build time) run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Where the arm64 libraries and loader live; "/" in a multiarch Debian system.
set(STUNTLINE_ARM64_SYSROOT "/" CACHE PATH "root of the arm64 libraries, for qemu's -L")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${STUNTLINE_ARM64_SYSROOT})

# Multiarch: arm64 libraries and their CMake packages under */aarch64-linux-gnu, headers
# shared with the host; programs (python3, glslangValidator) are the host's.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# pkg-config must see the arm64 .pc files only.
set(PKG_CONFIG_EXECUTABLE pkg-config CACHE FILEPATH "pkg-config")
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
