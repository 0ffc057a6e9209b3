# The layering check on two small trees: one that keeps its folder map, and one that
# breaks it in every way the check must catch (an upward include in a header, also in the
# <...> form, one in a source, a recorded exception claimed by a header, a file outside the
# mapped folders, an exception no include uses).
#
#   cmake -DCHECK=<check_layering.cmake> -DDATA=<tests/data/layering> -P check_layering_test.cmake
cmake_minimum_required(VERSION 3.25)

function(run_check tree result_var output_var)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${DATA}/${tree} -DMAP=${DATA}/${tree}/map.md -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${result_var} "${result}" PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

run_check(clean result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the clean tree failed the check:\n${output}")
endif()

run_check(faulty result output)
if(result EQUAL 0)
  message(FATAL_ERROR "the faulty tree passed the check:\n${output}")
endif()
foreach(expected
    "lib/base/base.h: includes \"lib/mid/mid.h\": `lib/base/` may not include from `lib/mid/`"
    "lib/mid/angled.h: includes \"lib/top/owner.h\": `lib/mid/` may not include from `lib/top/`"
    "lib/mid/mid.cpp: includes \"lib/top/owner.h\": `lib/mid/` may not include from `lib/top/`"
    "lib/mid/owner_call.h: includes \"lib/top/owner.h\": `lib/mid/` may not include from `lib/top/`"
    "lib/loose.h: stands in `lib/`, which is not in the folder map"
    "recorded exception `lib/mid/gone.cpp` -> lib/top/owner.h is used by no include"
    "layering: 6 failure\\(s\\)")
  if(NOT output MATCHES "${expected}")
    message(FATAL_ERROR "the check did not report: ${expected}\n${output}")
  endif()
endforeach()
