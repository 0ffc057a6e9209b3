# The layering check: every library file includes only from its own folder and from the
# folders below it, as the folder map at the top of docs/architecture.md says. A source
# file may also include what the map's table of recorded exceptions names for it; a
# header never may, so the layers stay honest for every reader of a header.
#
#   cmake -DROOT=<source tree> [-DMAP=<markdown file>] -P scripts/check_layering.cmake
#
# The map is read from its markdown tables:
#   | `svg/style/` | what it holds | `svg/values/` |     a folder and the folders it may
#                                                        include (and, through them,
#                                                        what those may include)
#   | `svg/*/*.cpp` | `svg/document/document.h` | why |  sources matching the pattern
#                                                        may also include that file
# Every .h and .cpp under a mapped folder's top folder must stand in a mapped folder, so
# a file dropped beside the subfolders is caught too. An exception that no include uses
# any more is an error, so the list stays short and true. Exits non-zero on a failure.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "check_layering: give -DROOT=<source tree>")
endif()
if(NOT DEFINED MAP)
  set(MAP "${ROOT}/docs/architecture.md")
endif()

# A glob with * (any run of characters but "/") as an anchored regular expression.
function(glob_to_regex glob out)
  string(REGEX REPLACE "([][.+?^$()|\\\\])" "\\\\\\1" regex "${glob}")
  string(REPLACE "*" "[^/]*" regex "${regex}")
  set(${out} "^${regex}$" PARENT_SCOPE)
endfunction()

file(READ "${MAP}" text)
# Lines as list items: semicolons in the prose would split them.
string(REPLACE ";" "," text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(folders "")
set(exception_count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\| *`([a-z0-9_/-]+)/` *\\|[^|]*\\|([^|]*)\\|")
    set(folder "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "`[a-z0-9_/-]+/`" deps "${CMAKE_MATCH_2}")
    string(REGEX REPLACE "`([a-z0-9_/-]+)/`" "\\1" deps "${deps}")
    list(APPEND folders "${folder}")
    set("deps_${folder}" "${deps}")
  elseif(line MATCHES "^\\| *`([a-z0-9_/*.-]+\\.cpp)` *\\|([^|]*)\\|[^|]*[a-z][^|]*\\|")
    set(glob "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "`[a-z0-9_/.-]+\\.h`" targets "${CMAKE_MATCH_2}")
    string(REPLACE "`" "" targets "${targets}")
    glob_to_regex("${glob}" pattern)
    set("exception_glob_${exception_count}" "${glob}")
    set("exception_pattern_${exception_count}" "${pattern}")
    set("exception_targets_${exception_count}" "${targets}")
    set("exception_used_${exception_count}" FALSE)
    math(EXPR exception_count "${exception_count} + 1")
  endif()
endforeach()
if(NOT folders)
  message(FATAL_ERROR "check_layering: no folder map found in ${MAP}")
endif()

# What each folder may include: the closure of the folders it names.
foreach(folder IN LISTS folders)
  set(reach "${deps_${folder}}")
  set(queue "${reach}")
  while(queue)
    list(POP_FRONT queue next)
    if(NOT DEFINED "deps_${next}")
      message(FATAL_ERROR "check_layering: `${folder}/` may include `${next}/`, which the map does not list")
    endif()
    foreach(dep IN LISTS "deps_${next}")
      if(NOT dep IN_LIST reach)
        list(APPEND reach "${dep}")
        list(APPEND queue "${dep}")
      endif()
    endforeach()
  endwhile()
  if(folder IN_LIST reach)
    message(FATAL_ERROR "check_layering: `${folder}/` may include itself through ${deps_${folder}}: the map has a cycle")
  endif()
  set("reach_${folder}" "${reach}")
endforeach()

set(failures "")
set(tops "")
foreach(folder IN LISTS folders)
  string(REGEX REPLACE "/.*" "" top "${folder}")
  list(APPEND tops "${top}")
endforeach()
list(REMOVE_DUPLICATES tops)

foreach(top IN LISTS tops)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    get_filename_component(own "${file}" DIRECTORY)
    if(NOT own IN_LIST folders)
      list(APPEND failures "${file}: stands in `${own}/`, which is not in the folder map")
      continue()
    endif()
    # Both forms: a project header included as <svg/...> is still a project header.
    file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" path "${include}")
      get_filename_component(target "${path}" DIRECTORY)
      if(target STREQUAL own OR NOT target IN_LIST folders OR target IN_LIST "reach_${own}")
        continue()
      endif()
      set(excused FALSE)
      if(file MATCHES "\\.cpp$" AND exception_count GREATER 0)
        math(EXPR last "${exception_count} - 1")
        foreach(i RANGE 0 ${last})
          if(file MATCHES "${exception_pattern_${i}}"
             AND path IN_LIST "exception_targets_${i}")
            set(excused TRUE)
            set("exception_used_${i}" TRUE)
          endif()
        endforeach()
      endif()
      if(NOT excused)
        list(APPEND failures "${file}: includes \"${path}\": `${own}/` may not include from `${target}/`")
      endif()
    endforeach()
  endforeach()
endforeach()

if(exception_count GREATER 0)
  math(EXPR last "${exception_count} - 1")
  foreach(i RANGE 0 ${last})
    if(NOT exception_used_${i})
      list(APPEND failures "recorded exception `${exception_glob_${i}}` -> ${exception_targets_${i}} is used by no include: remove it from the map")
    endif()
  endforeach()
endif()

if(failures)
  list(LENGTH failures count)
  list(JOIN failures "\n  " report)
  message("layering: ${count} failure(s), against the folder map of ${MAP}:\n  ${report}")
  # A fatal error makes cmake -P exit non-zero.
  message(FATAL_ERROR "layering check failed")
endif()
list(LENGTH folders count)
message("layering: ${count} folders, every include runs downwards or is a recorded exception")
