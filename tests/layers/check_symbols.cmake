cmake_minimum_required(VERSION 3.25)
# The calls between the modules of the built program against the layers
# (modules.cmake): an object file that needs a symbol which an object of
# another module defines uses that module, and must be allowed to. A call
# the wrong way between static libraries links all the same, into the
# executable, the window part and every test; this is what finds it.
#
# OBJECTS names a file listing the object files of the program's libraries,
# one a line; BUILD is the build tree they lie in; NM the symbol lister.
include(${CMAKE_CURRENT_LIST_DIR}/modules.cmake)

# The module of an object: the folder of its source, which the object's
# path repeats below <target>.dir/.
file(STRINGS ${OBJECTS} listed)
set(objects "")
foreach(object IN LISTS listed)
  file(RELATIVE_PATH rel ${BUILD} ${object})
  if(NOT rel MATCHES "^(.*/)?CMakeFiles/[^/]+\\.dir/(.+)\\.o$")
    continue()
  endif()
  set(source "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
  string(REPLACE "/./" "/" source "${source}")
  layer_module_of(module "${source}")
  if(module)
    set("module_of_${object}" ${module})
    list(APPEND objects ${object})
  endif()
endforeach()
list(LENGTH objects count)
if(count EQUAL 0)
  message(FATAL_ERROR "no object files of the program's modules in ${OBJECTS}")
endif()

execute_process(COMMAND ${NM} -A -P ${objects} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed: ${rc}")
endif()
string(REPLACE "\n" ";" lines "${listing}")

# What each module defines: the global symbols that are not weak (inline
# functions and templates are defined wherever they are used).
foreach(line IN LISTS lines)
  if(line MATCHES "^(.+): ([^ ]+) [TDBRGSi]( |$)")
    set("defined_${CMAKE_MATCH_2}" "${module_of_${CMAKE_MATCH_1}}")
  endif()
endforeach()

set(edges "")
set(failures "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^(.+): ([^ ]+) U( |$)")
    continue()
  endif()
  set(object "${CMAKE_MATCH_1}")
  set(symbol "${CMAKE_MATCH_2}")
  set(user "${module_of_${object}}")
  set(owner "${defined_${symbol}}")
  if(NOT owner OR owner STREQUAL user)
    continue()
  endif()
  list(APPEND edges "${user} -> ${owner}")
  if(NOT owner IN_LIST "LAYER_USES_${user}")
    execute_process(COMMAND c++filt ${symbol} OUTPUT_VARIABLE readable
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT readable)
      set(readable ${symbol})
    endif()
    file(RELATIVE_PATH rel ${BUILD} ${object})
    string(APPEND failures "  ${user} -> ${owner}: ${readable} (${rel})\n")
  endif()
endforeach()

list(REMOVE_DUPLICATES edges)
list(SORT edges)
string(REPLACE ";" "\n  " shown "${edges}")
message(STATUS "calls between modules:\n  ${shown}")
if(failures)
  message(FATAL_ERROR "calls against the layers:\n${failures}")
endif()
