# Precompiled headers: the third-party and standard headers nearly every file of the
# project reads (nlohmann/json alone is most of a file's parse) are compiled once per
# build folder and reused by every target with the same flags, instead of once per file.
# Off for compilers this is not tried on; STUNTLINE_PCH=OFF turns it off anywhere.
set(_stuntline_pch_default ON)
if(EMSCRIPTEN OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  set(_stuntline_pch_default OFF)
endif()
option(STUNTLINE_PCH "Precompile the heavy third-party headers" ${_stuntline_pch_default})

set(STUNTLINE_PCH_HEADERS
  <algorithm> <filesystem> <fstream> <functional> <map> <memory> <optional> <sstream> <string> <vector>
  <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# The targets below `dir`, recursively.
function(_stuntline_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _stuntline_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every C++ target below `dir` a precompiled header: the tests (which link
# GoogleTest) share one that holds gtest too, the rest share one without. Each is made
# by a target of its own with an empty file, so that no target's definitions end up in
# it. A target with compile options of its own keeps to plain headers: a header
# compiled with other flags would be refused. Call once, after every target is made.
function(stuntline_precompile_headers dir)
  if(NOT STUNTLINE_PCH)
    return()
  endif()
  _stuntline_targets_below(${dir} targets)
  set(anchor ${CMAKE_BINARY_DIR}/pch/anchor.cpp)
  file(WRITE ${anchor} "// Compiles the precompiled header; nothing else.\n")
  # GCC (12 at least) forgets that a precompiled header's code came from system headers
  # when it warns after inlining: std::string's memcpy then gives false -Warray-bounds
  # and -Wstringop-* in our files, which the same headers read as text never give.
  # Real out-of-bounds accesses are the sanitized suite's to find.
  set(gcc_pch_quirk "$<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread>")
  add_library(stuntline_pch OBJECT ${anchor})
  target_link_libraries(stuntline_pch PRIVATE nlohmann_json::nlohmann_json glm::glm)
  target_precompile_headers(stuntline_pch PRIVATE ${STUNTLINE_PCH_HEADERS})
  if(TARGET GTest::gtest)
    add_library(stuntline_test_pch OBJECT ${anchor})
    target_link_libraries(stuntline_test_pch PRIVATE nlohmann_json::nlohmann_json glm::glm GTest::gtest)
    target_precompile_headers(stuntline_test_pch PRIVATE ${STUNTLINE_PCH_HEADERS} <gtest/gtest.h>)
  endif()
  # Every target starts with the options add_compile_options() gave: only more are its
  # own. Warning options leave a header compiled the same, so they do not count.
  get_property(common DIRECTORY ${dir} PROPERTY COMPILE_OPTIONS)
  list(FILTER common EXCLUDE REGEX "^-W")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    if(NOT options)
      set(options "")
    endif()
    list(FILTER options EXCLUDE REGEX "^-W")
    if(NOT options STREQUAL common OR NOT sources)
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    target_compile_options(${target} PRIVATE "${gcc_pch_quirk}")
    if(links MATCHES "GTest::" AND TARGET stuntline_test_pch)
      target_precompile_headers(${target} REUSE_FROM stuntline_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM stuntline_pch)
    endif()
  endforeach()
endfunction()
