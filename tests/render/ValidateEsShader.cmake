# Prepends the GLSL ES version line to SHADER, writes OUT (same extension, so the
# validator knows the stage) and checks it with VALIDATOR.
file(READ ${SHADER} body)
file(WRITE ${OUT} "#version 300 es\n${body}")
execute_process(COMMAND ${VALIDATOR} ${OUT} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${SHADER} is not valid GLSL ES 3.00:\n${output}")
endif()
