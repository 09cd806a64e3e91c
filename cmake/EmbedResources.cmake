# Turns every file of FOLDER into a byte array that is added, when the
# program starts, to the platform's table of embedded resources under
# "__ASSET__:" + the file's name without its extension. OUTPUT is rewritten
# only when its text changes, so an unchanged folder compiles nothing.
#   cmake -DFOLDER=<folder> -DOUTPUT=<file.cpp> -P EmbedResources.cmake
file(GLOB files RELATIVE ${FOLDER} ${FOLDER}/*)
list(SORT files)
set(arrays "")
set(adds "")
set(index 0)
foreach(name IN LISTS files)
  if(IS_DIRECTORY ${FOLDER}/${name})
    continue()
  endif()
  file(READ ${FOLDER}/${name} hex HEX)
  if(hex STREQUAL "")
    message(FATAL_ERROR "Embedded resource ${FOLDER}/${name} is empty")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
  get_filename_component(stem ${name} NAME_WLE)
  string(APPEND arrays "// ${name}\nconst uint8_t kResource${index}[] = {\n    ${bytes}};\n\n")
  string(APPEND adds "    host::EmbeddedResources::add(\"__ASSET__:${stem}\", kResource${index}, sizeof kResource${index});\n")
  math(EXPR index "${index} + 1")
endforeach()
if(index EQUAL 0)
  message(FATAL_ERROR "No embedded resources in ${FOLDER}")
endif()

file(WRITE ${OUTPUT}.tmp "// Written by the build from ${FOLDER}: do not edit.
#include <cstdint>

#include \"host/EmbeddedResources.h\"

namespace {

${arrays}struct Registration {
  Registration() {
${adds}  }
};

const Registration registration;

}  // namespace
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
