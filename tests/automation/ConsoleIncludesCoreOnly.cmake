# The console's library knows the engine's core alone: every other layer brings its
# commands to it (CommandLayer.h), so none of its files includes another layer's header.
file(GLOB files ${ROOT}/platform/automation/*.cpp ${ROOT}/platform/automation/*.h)
foreach(file ${files})
  file(STRINGS ${file} includes REGEX "^#include \"")
  foreach(line ${includes})
    if(NOT line MATCHES "^#include \"(automation|core)/")
      message(SEND_ERROR "${file}: ${line}: the console's library includes only itself and the core")
    endif()
  endforeach()
endforeach()
