# Small helpers that keep every target definition short and alike.

include(CMakeParseArguments)

# Sanitizer build: QORV_SANITIZE=address,undefined or QORV_SANITIZE=thread.
function(qorv_apply_sanitizers)
  if(QORV_SANITIZE)
    set(flags "-fsanitize=${QORV_SANITIZE}" -fno-omit-frame-pointer)
    if(QORV_SANITIZE MATCHES "undefined")
      list(APPEND flags -fno-sanitize-recover=undefined)
    endif()
    add_compile_options(${flags})
    add_link_options(${flags})
  endif()
endfunction()

# qorv_add_library(NAME <name> KIND OBJECT|SHARED|STATIC
#                  SOURCES ... [GLOB_DIRS ...] [GLOB_TREES ...] [EXCLUDE regex...]
#                  DEPENDS ... PUBLIC_DEPENDS ... DEFINES ...)
# GLOB_DIRS adds every .cpp/.c/.h/.ui/.qrc directly inside the given folders, GLOB_TREES also
# what lies below them. A SHARED library may have no sources of its own and take everything from
# the object libraries it DEPENDS on.
function(qorv_add_library)
  cmake_parse_arguments(A "" "NAME;KIND" "SOURCES;GLOB_DIRS;GLOB_TREES;EXCLUDE;DEPENDS;PUBLIC_DEPENDS;DEFINES" ${ARGN})
  set(sources ${A_SOURCES})
  set(patterns *.cpp *.c *.h *.ui *.qrc)
  foreach(dir ${A_GLOB_DIRS})
    list(TRANSFORM patterns PREPEND ${dir}/ OUTPUT_VARIABLE globs)
    file(GLOB found CONFIGURE_DEPENDS ${globs})
    list(APPEND sources ${found})
  endforeach()
  foreach(dir ${A_GLOB_TREES})
    list(TRANSFORM patterns PREPEND ${dir}/ OUTPUT_VARIABLE globs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${globs})
    list(APPEND sources ${found})
  endforeach()
  foreach(rx ${A_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${rx}")
  endforeach()
  if(NOT sources AND NOT A_KIND STREQUAL "SHARED")
    # A folder whose subsystem holds no code yet: an interface target keeps its users linking.
    add_library(${A_NAME} INTERFACE)
    target_include_directories(${A_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${A_NAME} INTERFACE ${A_DEPENDS} ${A_PUBLIC_DEPENDS})
    return()
  endif()
  add_library(${A_NAME} ${A_KIND} ${sources})
  # Every source includes by its path from the project root: #include "app/core/PlotData.h".
  target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  if(A_DEFINES)
    target_compile_definitions(${A_NAME} PRIVATE ${A_DEFINES})
  endif()
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPENDS} PUBLIC ${A_PUBLIC_DEPENDS})
  if(A_KIND STREQUAL "SHARED")
    target_link_options(${A_NAME} PRIVATE -Wl,--no-undefined)
  endif()
  target_compile_options(${A_NAME} PRIVATE -Wall -Wextra)
endfunction()

# qorv_add_test(NAME <name> SOURCES ... LIBS ... [LABELS unit|integration ...]
#               [SERIAL] [XVFB] [QT_MAIN] [ENV VAR=value ...] [TIMEOUT seconds])
# One GoogleTest executable, registered with CTest as one test per test case.
# SERIAL tests (model thread, fixed ports) share one resource lock so `ctest -j` keeps them apart.
# QT_MAIN links the suite's one Qt test main (tests/support/QtTestMain.cpp), which makes the
# process's QApplication (Qt Widgets); it needs the application foundation (qorv_core) among the
# LIBS.
function(qorv_add_test)
  cmake_parse_arguments(A "SERIAL;XVFB;QT_MAIN" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(A_QT_MAIN)
    list(APPEND A_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/QtTestMain.cpp)
    list(APPEND A_LIBS Qt5::Widgets)
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${A_NAME} PRIVATE
    QORV_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    QORV_BUILD_DIR="${CMAKE_BINARY_DIR}"
    QORV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(NOT A_LABELS)
    set(A_LABELS unit)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set(env QT_QPA_PLATFORM=offscreen QORV_RT_PRIORITY=0 ${A_ENV})
  # Discovered tests take their properties as one flat list, which cannot carry a list-valued
  # ENVIRONMENT; the environment goes in front of the test command instead (the executor runs
  # discovery and every test case).
  set_target_properties(${A_NAME} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
  set(props LABELS "${A_LABELS}" TIMEOUT ${A_TIMEOUT})
  if(A_SERIAL)
    list(APPEND props RESOURCE_LOCK qorv_serial)
  endif()
  if(A_XVFB)
    # One test process under one X server; the test cases run in that process.
    add_test(NAME ${A_NAME} COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${A_NAME}>)
    # Each list-valued property is passed whole: a flattened list breaks set_tests_properties.
    set_tests_properties(${A_NAME} PROPERTIES LABELS "${A_LABELS}" TIMEOUT ${A_TIMEOUT}
                         ENVIRONMENT "${env}")
    if(A_SERIAL)
      set_tests_properties(${A_NAME} PROPERTIES RESOURCE_LOCK qorv_serial)
    endif()
  else()
    include(GoogleTest)
    gtest_discover_tests(${A_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  endif()
endfunction()

# qorv_add_bench(NAME <name> SOURCES ... LIBS ...): a Google Benchmark program, run on demand.
function(qorv_add_bench)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} benchmark::benchmark Threads::Threads)
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Adds every direct subfolder of `dir` that holds a CMakeLists.txt, in name order.
function(qorv_add_child_folders dir)
  file(GLOB children RELATIVE ${dir} ${dir}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(folder ${child} DIRECTORY)
    add_subdirectory(${dir}/${folder})
  endforeach()
endfunction()

function(qorv_add_optional_subdirectory dir)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# qorv_add_brivak(NAME <target> [OUTPUT_DIR <dir>] SOURCES <model sources>...)
# Builds a model runtime library libBrivak.so with the given generated model compiled in.
# The application's default build uses the blank root model; an example model builds its own
# variant into its own folder, which the launcher loads in place of the default one.
function(qorv_add_brivak)
  cmake_parse_arguments(A "" "NAME;OUTPUT_DIR" "SOURCES" ${ARGN})
  add_library(${A_NAME} SHARED ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE qorv_model_runtime PUBLIC Quelt)
  target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(${A_NAME} PRIVATE -Wl,--no-undefined)
  target_compile_options(${A_NAME} PRIVATE -Wall -Wextra)
  set_target_properties(${A_NAME} PROPERTIES OUTPUT_NAME Brivak)
  if(A_OUTPUT_DIR)
    set_target_properties(${A_NAME} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${A_OUTPUT_DIR}
      BUILD_RPATH "$ORIGIN;${CMAKE_BINARY_DIR}/lib")
  endif()
endfunction()

# Every target defined in `dir` and the folders below it.
function(qorv_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    qorv_collect_targets(${child} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# qorv_check_source_folders(ROOTS <folder>...): configuration fails when a C or C++ source or
# header below one of the folders belongs to no target, naming each such folder, so a new folder
# is never silently left out of the build.
function(qorv_check_source_folders)
  cmake_parse_arguments(A "" "" "ROOTS" ${ARGN})
  qorv_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(taken)
  foreach(target ${targets})
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      continue()
    endif()
    foreach(source ${sources})
      if(source MATCHES "\\$<")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
      list(APPEND taken ${path})
    endforeach()
  endforeach()
  set(untaken_folders)
  foreach(root ${A_ROOTS})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/*.c ${root}/*.cpp ${root}/*.h)
    foreach(file ${files})
      if(NOT file IN_LIST taken)
        get_filename_component(folder ${file} DIRECTORY)
        file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
        list(APPEND untaken_folders ${folder})
      endif()
    endforeach()
  endforeach()
  if(untaken_folders)
    list(REMOVE_DUPLICATES untaken_folders)
    list(JOIN untaken_folders ", " names)
    message(FATAL_ERROR "Source folders with files that no target builds: ${names}. "
                        "Give each folder to a target (a glob or an explicit list).")
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/QorvFuzz.cmake)
