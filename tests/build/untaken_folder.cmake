# Configures a small project with one folder that no target takes and expects configuration to
# stop, naming that folder, while the folder a target takes is not named.
#   cmake -DQORV_SOURCE_DIR=<project> -DWORK_DIR=<scratch folder> -P untaken_folder.cmake
set(project ${WORK_DIR}/untaken_folder)
file(REMOVE_RECURSE ${project})
file(WRITE ${project}/taken/Taken.cpp "int Taken() { return 1; }\n")
file(WRITE ${project}/forgotten/Forgotten.h "#pragma once\n")
file(WRITE ${project}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(UntakenFolder LANGUAGES CXX)
include(${QORV_SOURCE_DIR}/cmake/QorvTargets.cmake)
qorv_add_library(NAME taken KIND STATIC GLOB_DIRS \${PROJECT_SOURCE_DIR}/taken)
qorv_check_source_folders(ROOTS \${PROJECT_SOURCE_DIR}/taken \${PROJECT_SOURCE_DIR}/forgotten)
")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "configuration passed although forgotten/ belongs to no target")
endif()
if(NOT output MATCHES "no target builds: forgotten\\.")
  message(FATAL_ERROR "configuration failed without naming the folder:\n${output}")
endif()
message(STATUS "a folder that no target takes stops the configuration")
