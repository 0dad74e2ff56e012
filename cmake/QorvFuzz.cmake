# libFuzzer targets for the parsers of outside input.
#
# qorv_add_fuzz(NAME <name> SOURCES <fuzz entry and the code it reaches>... CORPUS <seed folder>
#               [LOGIC] [INCLUDE_TARGETS <imported targets for includes>...] [LINK <libraries>...]
#               [RUNS <n> | SECONDS <s>])
#
# LOGIC takes the Qt-free logic library (qorv_logic: the logic/ folders of app/ and the thread
# hand-over) with Qt Core: the replay program links it, the libFuzzer program compiles its
# sources with the fuzzer's instrumentation.
#
# The entry point is LLVMFuzzerTestOneInput (and, optionally, LLVMFuzzerInitialize). Two programs
# come out of it:
# - <name>_replay, built with the project's compiler and the plain driver tests/fuzz/ReplayCorpus.cpp
#   that feeds every file of the seed corpus once; the suite runs it as test <name>_replay, so every
#   build checks the seeds;
# - build/fuzz/<name>, built with Debian's clang as a real libFuzzer program under AddressSanitizer
#   and UndefinedBehaviorSanitizer when clang++ and its fuzzer runtime are there. The suite runs it
#   briefly over the seed corpus (test <name>_brief): RUNS executions within 30 seconds, or SECONDS
#   seconds (10 by default). Long runs are commands in the README.
include_guard(GLOBAL)
find_program(QORV_FUZZ_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
# clang without its libFuzzer run-time builds no fuzz target; the corpus replay still runs.
if(QORV_FUZZ_CLANGXX AND NOT DEFINED QORV_FUZZ_WORKS)
  set(probe ${CMAKE_BINARY_DIR}/fuzz-probe)
  file(WRITE ${probe}.cpp "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(COMMAND ${QORV_FUZZ_CLANGXX} -fsanitize=fuzzer,address,undefined ${probe}.cpp -o ${probe}
    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(QORV_FUZZ_WORKS ON CACHE INTERNAL "clang builds libFuzzer targets")
  else()
    set(QORV_FUZZ_WORKS OFF CACHE INTERNAL "clang builds libFuzzer targets")
  endif()
endif()

function(qorv_add_fuzz)
  cmake_parse_arguments(A "LOGIC" "NAME;CORPUS;RUNS;SECONDS" "SOURCES;INCLUDE_TARGETS;LINK" ${ARGN})
  set(instrumented ${A_SOURCES})
  if(A_LOGIC)
    # Its C++ sources as written, without the moc's generated file.
    list(APPEND instrumented
      "$<FILTER:$<FILTER:$<TARGET_PROPERTY:qorv_logic,SOURCES>,INCLUDE,\\.cpp$>,EXCLUDE,_autogen/>")
    list(APPEND A_INCLUDE_TARGETS Qt5::Core)
  endif()
  add_executable(${A_NAME}_replay ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayCorpus.cpp)
  if(A_LOGIC)
    target_link_libraries(${A_NAME}_replay PRIVATE qorv_logic)
  endif()
  target_include_directories(${A_NAME}_replay PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${A_NAME}_replay PRIVATE -Wall -Wextra)
  target_link_libraries(${A_NAME}_replay PRIVATE ${A_INCLUDE_TARGETS} ${A_LINK})
  set_target_properties(${A_NAME}_replay PROPERTIES AUTOMOC OFF)
  add_test(NAME ${A_NAME}_replay COMMAND ${A_NAME}_replay ${A_CORPUS})
  set_tests_properties(${A_NAME}_replay PROPERTIES LABELS unit TIMEOUT 300)
  if(NOT QORV_FUZZ_WORKS)
    return()
  endif()

  set(includes -I${PROJECT_SOURCE_DIR})
  set(links)
  foreach(target ${A_INCLUDE_TARGETS})
    get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    list(TRANSFORM dirs PREPEND -I)
    list(APPEND includes ${dirs})
    list(APPEND links "$<TARGET_LINKER_FILE:${target}>")
  endforeach()
  set(output ${CMAKE_BINARY_DIR}/fuzz/${A_NAME})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz
    COMMAND ${QORV_FUZZ_CLANGXX} -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined -fno-omit-frame-pointer ${includes} ${instrumented} ${links} ${A_LINK} -o ${output}
    DEPENDS ${instrumented}
    COMMAND_EXPAND_LISTS VERBATIM
    COMMENT "Building libFuzzer program ${A_NAME} with clang")
  add_custom_target(${A_NAME} ALL DEPENDS ${output})

  if(A_RUNS)
    set(bound -runs=${A_RUNS} -max_total_time=30)
  elseif(A_SECONDS)
    set(bound -max_total_time=${A_SECONDS})
  else()
    set(bound -max_total_time=10)
  endif()
  list(JOIN bound " " bound)
  # New inputs go to a scratch folder in the build tree; the committed seeds are only read.
  set(work ${CMAKE_BINARY_DIR}/fuzz-work/${A_NAME})
  add_test(NAME ${A_NAME}_brief
    COMMAND sh -c "rm -rf \"$0\" && mkdir -p \"$0\" && exec \"$1\" ${bound} -timeout=10 -rss_limit_mb=2048 \"$0\" \"$2\""
            ${work} ${output} ${A_CORPUS})
  set_tests_properties(${A_NAME}_brief PROPERTIES LABELS unit TIMEOUT 120)
  # Qt and OpenCV keep allocations for the life of the process, which LeakSanitizer would report;
  # targets over pure sources keep leak detection.
  if(A_INCLUDE_TARGETS OR A_LINK)
    set_tests_properties(${A_NAME}_brief PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endfunction()
