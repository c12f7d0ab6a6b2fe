# Fails when a file under merivan/store includes a header of the window
# system: the store asks the user only through the questions it declares
# (user_questions.h). Run as cmake -DSOURCE_DIR=... -P.
file(GLOB_RECURSE files ${SOURCE_DIR}/merivan/store/*.h ${SOURCE_DIR}/merivan/store/*.cpp)
set(wrong "")
foreach(path ${files})
  file(STRINGS ${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*window")
  foreach(line ${includes})
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${path})
    string(APPEND wrong "  ${shown}: ${line}\n")
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "merivan/store includes window headers:\n${wrong}")
endif()
