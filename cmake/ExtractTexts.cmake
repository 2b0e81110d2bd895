# cmake -DXGETTEXT=... -DSOURCE_DIR=... -DOUTPUT=... -DARGS=... -DDIRS=... -P ExtractTexts.cmake
# Runs xgettext over the marked sources, listed relative to the source folder
# (so the references in the template are the same on every machine).
set(files "")
foreach(dir ${DIRS})
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.h)
  list(APPEND files ${found})
endforeach()
list(SORT files)
execute_process(COMMAND ${XGETTEXT} ${ARGS} -o ${OUTPUT} ${files}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
