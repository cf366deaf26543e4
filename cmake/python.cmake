# Python 3 draws the program's art and runs the real-client checks, both of
# which read and write images with Pillow: the first python3 on the path
# that has Pillow is the one find_package takes (a newer one without it,
# pyenv's say, is passed over).
include_guard(GLOBAL)

function(tesvarov_python_has_pillow result candidate)
  execute_process(COMMAND ${candidate} -c "import PIL" RESULT_VARIABLE failed
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT failed EQUAL 0)
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

if(NOT Python3_EXECUTABLE)
  find_program(TESVAROV_PYTHON_WITH_PILLOW NAMES python3 VALIDATOR tesvarov_python_has_pillow)
  if(TESVAROV_PYTHON_WITH_PILLOW)
    set(Python3_EXECUTABLE ${TESVAROV_PYTHON_WITH_PILLOW} CACHE FILEPATH "Python 3 with Pillow")
  endif()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
