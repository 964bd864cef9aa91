# Each rule: a directory | the include prefixes its files must not use.
set(rules
  "host|taverin/"
  "host/kernel|host/text/,host/locale/,host/profile/,host/window/,host/help/"
  "host/text|host/locale/,host/profile/,host/window/,host/help/"
  "host/locale|host/profile/,host/window/,host/help/"
  "host/profile|host/locale/,host/window/,host/help/"
  "host/window|host/locale/,host/profile/,host/help/"
  "host/help|host/locale/,host/profile/"
  "taverin/common|taverin/export/,taverin/locnote/,taverin/taverin/"
  "taverin/export|taverin/locnote/,taverin/taverin/"
  "taverin/locnote|taverin/taverin/"
  "taverin/shape|taverin/convert/,taverin/common/,taverin/export/,taverin/locnote/,taverin/taverin/"
  "taverin/convert|taverin/common/,taverin/export/,taverin/locnote/,taverin/taverin/")
set(failures "")
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 dir)
  list(GET parts 1 banned)
  string(REPLACE "," ";" banned "${banned}")
  file(GLOB_RECURSE files ${SOURCE}/${dir}/*.h ${SOURCE}/${dir}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"")
    foreach(line ${includes})
      foreach(prefix ${banned})
        if(line MATCHES "^#include \"${prefix}")
          file(RELATIVE_PATH rel ${SOURCE} ${file})
          string(APPEND failures "  ${rel}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "includes against the layers:\n${failures}")
endif()
