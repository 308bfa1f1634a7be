# The browser build (emcmake, from scripts/web.sh): every library is the wasm build in
# STUNTLINE_WEB_DEPS, found under the names the desktop build finds Debian's by.
set(STUNTLINE_WEB_DEPS "" CACHE PATH "the wasm libraries that scripts/web.sh builds")
if(NOT IS_DIRECTORY "${STUNTLINE_WEB_DEPS}/lib")
  message(FATAL_ERROR "STUNTLINE_WEB_DEPS must name the folder scripts/web.sh builds the libraries into")
endif()
set(deps ${STUNTLINE_WEB_DEPS})
list(APPEND CMAKE_FIND_ROOT_PATH ${deps})
list(APPEND CMAKE_PREFIX_PATH ${deps})

# C++ exceptions carry the scene loader's and the console's errors; wasm has them off by default.
add_compile_options(-fexceptions)
# Routines compile through the coroutine shim (core/Coroutine.h), which this clang flags.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Packages without a wasm CMake config of their own: stand-ins that find_package and
# pkg-config pick up before anything else.
set(redirects ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR})
file(WRITE ${redirects}/nlohmann_json-config.cmake "
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${deps}/include)
endif()\n")
file(WRITE ${redirects}/glm-config.cmake "
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED GLOBAL)
  target_include_directories(glm::glm INTERFACE ${deps}/include)
endif()\n")
file(WRITE ${redirects}/sqlite3-config.cmake "
if(NOT TARGET SQLite::SQLite3)
  add_library(SQLite::SQLite3 STATIC IMPORTED GLOBAL)
  set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${deps}/lib/libsqlite3.a
    INTERFACE_INCLUDE_DIRECTORIES ${deps}/include)
endif()\n")
# SDL2 ours, not the port that emscripten's own config would download.
file(WRITE ${redirects}/sdl2-config.cmake "include(${deps}/lib/cmake/SDL2/SDL2Config.cmake)\n")
# SDL2_mixer's config names its static library SDL2_mixer::SDL2_mixer-static only.
file(WRITE ${redirects}/sdl2_mixer-config.cmake "
include(${deps}/lib/cmake/SDL2_mixer/SDL2_mixerConfig.cmake)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
  target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2_mixer::SDL2_mixer-static)
endif()\n")
# The page has one thread.
file(WRITE ${redirects}/threads-config.cmake "
if(NOT TARGET Threads::Threads)
  add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
endif()\n")

set(pc ${CMAKE_BINARY_DIR}/web-pkgconfig)
file(WRITE ${pc}/bullet.pc "Name: bullet\nDescription: Bullet for wasm\nVersion: 3.24\n"
  "Libs: -L${deps}/lib -lBulletDynamics -lBulletCollision -lLinearMath\nCflags: -I${deps}/include/bullet\n")
file(WRITE ${pc}/stb.pc "Name: stb\nDescription: stb for wasm\nVersion: 0.0\n"
  "Libs: -L${deps}/lib -lstb\nCflags: -I${deps}/include/stb\n")
# WebGL 2 is GLES 3.0: a header in epoxy's place includes it.
file(WRITE ${pc}/epoxy.pc "Name: epoxy\nDescription: GLES 3.0 headers\nVersion: 1.5\n"
  "Libs:\nCflags: -I${PROJECT_SOURCE_DIR}/platform/web/include\n")
set(ENV{PKG_CONFIG_LIBDIR} ${pc})
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_EXECUTABLE pkg-config CACHE FILEPATH "pkg-config")
