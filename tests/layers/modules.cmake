# The modules and what each may use besides itself: the one list that both
# layer checks read, the includes of the sources (check_includes.cmake) and
# the calls between the built libraries (check_symbols.cmake). A module is a
# directory. One marked SCREEN has a screen (the window system, or stands on
# it); a module without a screen uses none with one.
set(LAYER_MODULES "")
macro(layer module)
  cmake_parse_arguments(LAYER_ARG "SCREEN" "" "USES" ${ARGN})
  list(APPEND LAYER_MODULES ${module})
  set("LAYER_SCREEN_${module}" ${LAYER_ARG_SCREEN})
  set("LAYER_USES_${module}" ${LAYER_ARG_USES})
endmacro()

# The platform: kernel <- text <- locale; kernel, text <- profile;
# kernel, text <- window <- help.
set(host_screenless host/kernel host/text host/locale host/profile)
layer(host/kernel)
layer(host/text USES host/kernel)
layer(host/locale USES host/kernel host/text)
layer(host/profile USES host/kernel host/text)
layer(host/window SCREEN USES host/kernel host/text)
layer(host/help SCREEN USES host/kernel host/text host/window)
set(host_all ${host_screenless} host/window host/help)

# The program: shape <- convert; common <- export <- batch (the command
# line); common <- shell <- locnote (the notebook); taverin (the main
# window) on all of them.
set(text_support taverin/convert taverin/shape)
layer(taverin/shape USES ${host_screenless})
layer(taverin/convert USES taverin/shape ${host_screenless})
layer(taverin/common USES ${text_support} ${host_screenless})
layer(taverin/export USES taverin/common ${text_support} ${host_screenless})
layer(taverin/batch USES taverin/export taverin/common ${text_support} ${host_screenless})
layer(taverin/shell SCREEN USES taverin/common ${text_support} ${host_all})
layer(taverin/locnote SCREEN USES taverin/shell taverin/common ${text_support} ${host_all})
layer(taverin/taverin SCREEN
      USES taverin/locnote taverin/shell taverin/export taverin/batch taverin/common
           ${text_support} ${host_all})

# The libraries below the platform: the toolkit only for the modules that
# draw, ICU and SQLite only inside the platform. An include of <prefix...>
# outside the modules named is against the layers (tests and benchmarks
# take what they check).
set(LAYER_SYSTEM_HEADERS
  "Q|host/window,host/help"
  "unicode/|host/text,host/locale,host/profile,host/window"
  "sqlite3.h|host/locale,host/profile")

# Private headers (*_internal.h, *_impl.h) are for their own folder; these
# tests and benchmarks of that folder take them as well.
set(LAYER_PRIVATE_USERS
  "host/locale/locale_internal.h|tests/locale,tests/ldml,tests/support,tests/notebook,bench/locale"
  "host/window/window_impl.h|tests/window,tests/notebook,bench/notebook")

# Tables the build generates, included by their bare names.
set(LAYER_GENERATED chartype_table.inc system_locales.inc)

# The module a path lies in ("host/locale/gen/x.cpp" is host/locale); empty
# outside every module.
function(layer_module_of out path)
  set(found "")
  foreach(module IN LISTS LAYER_MODULES)
    string(LENGTH "${module}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${module}/")
      set(found ${module})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The list itself: every module it names is in it, and none without a
# screen uses one with.
set(LAYER_LIST_FAULTS "")
foreach(module IN LISTS LAYER_MODULES)
  foreach(used IN LISTS "LAYER_USES_${module}")
    if(NOT used IN_LIST LAYER_MODULES)
      string(APPEND LAYER_LIST_FAULTS "  ${module} uses ${used}, which is no module\n")
    elseif(NOT LAYER_SCREEN_${module} AND LAYER_SCREEN_${used})
      string(APPEND LAYER_LIST_FAULTS "  ${module} has no screen but uses ${used}, which has\n")
    endif()
  endforeach()
endforeach()
if(LAYER_LIST_FAULTS)
  message(FATAL_ERROR "the list of modules is against itself:\n${LAYER_LIST_FAULTS}")
endif()
