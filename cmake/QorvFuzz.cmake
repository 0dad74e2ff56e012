# qorv_add_fuzz_target(NAME <name> SOURCES <pure sources...> CORPUS <folder> [RUNS n])
# A fuzz entry point (LLVMFuzzerTestOneInput) over pure sources that need no Qt:
# - <name>_replay: built with the project's compiler and a plain driver; the suite replays the
#   seed corpus with it (`<name>_corpus`), so every build checks the seeds;
# - <name>: built with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer when
#   clang is installed; the suite runs it briefly over the corpus (`<name>_short`). Long runs:
#   build/fuzz/<name> -max_total_time=600 <work-folder> <corpus>.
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

function(qorv_add_fuzz_target)
  cmake_parse_arguments(A "" "NAME;CORPUS;RUNS" "SOURCES" ${ARGN})
  if(NOT A_RUNS)
    set(A_RUNS 20000)
  endif()
  add_executable(${A_NAME}_replay ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayCorpus.cpp)
  target_include_directories(${A_NAME}_replay PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${A_NAME}_replay PRIVATE -Wall -Wextra)
  add_test(NAME ${A_NAME}_corpus COMMAND ${A_NAME}_replay ${A_CORPUS})
  set_tests_properties(${A_NAME}_corpus PROPERTIES LABELS unit)
  if(NOT QORV_FUZZ_WORKS)
    return()
  endif()
  set(binary ${CMAKE_BINARY_DIR}/fuzz/${A_NAME})
  add_custom_command(OUTPUT ${binary}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz
    COMMAND ${QORV_FUZZ_CLANGXX} -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined -I${PROJECT_SOURCE_DIR} ${A_SOURCES} -o ${binary}
    DEPENDS ${A_SOURCES}
    COMMENT "Building fuzz target ${A_NAME} with libFuzzer"
    VERBATIM)
  add_custom_target(${A_NAME} ALL DEPENDS ${binary})
  # New inputs go to a work folder in the build tree; the committed seeds are only read.
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_work)
  add_test(NAME ${A_NAME}_short
    COMMAND sh -c "mkdir -p '${work}' && exec '${binary}' -runs=${A_RUNS} -max_total_time=30 '${work}' '${A_CORPUS}'")
  set_tests_properties(${A_NAME}_short PROPERTIES LABELS unit TIMEOUT 120)
endfunction()

# libFuzzer targets for the parsers of outside input.
#
# qorv_add_fuzz(NAME <name> SOURCES <fuzz entry and the code it reaches>... CORPUS <seed folder>
#               [INCLUDE_TARGETS <imported targets for includes>...] [LINK <libraries>...])
#
# The entry point is LLVMFuzzerTestOneInput. Two programs come out of it:
# - <name>_replay, built with the project's compiler and a small driver that feeds every file of
#   the seed corpus once; the suite runs it as test <name>_replay.
# - <name>, built with Debian's clang as a real libFuzzer program under AddressSanitizer and
#   UndefinedBehaviorSanitizer when clang++ and its fuzzer runtime are there. The suite runs it
#   briefly over the seed corpus (test <name>_brief); long runs are a command in the README.
find_program(QORV_FUZZ_CLANG NAMES clang++ clang++-14)
if(QORV_FUZZ_CLANG AND NOT DEFINED QORV_FUZZ_WORKS)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-probe.cpp
    "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(COMMAND ${QORV_FUZZ_CLANG} -fsanitize=fuzzer,address ${CMAKE_BINARY_DIR}/fuzz-probe.cpp
                          -o ${CMAKE_BINARY_DIR}/fuzz-probe
                  RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(QORV_FUZZ_WORKS ON CACHE INTERNAL "clang++ builds libFuzzer programs")
  else()
    set(QORV_FUZZ_WORKS OFF CACHE INTERNAL "clang++ builds libFuzzer programs")
  endif()
endif()

function(qorv_add_fuzz)
  cmake_parse_arguments(A "" "NAME;CORPUS" "SOURCES;INCLUDE_TARGETS;LINK" ${ARGN})
  add_executable(${A_NAME}_replay ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayCorpus.cpp)
  target_include_directories(${A_NAME}_replay PRIVATE ${PROJECT_SOURCE_DIR})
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
  set(output ${CMAKE_BINARY_DIR}/bin/${A_NAME})
  add_custom_command(OUTPUT ${output}
    COMMAND ${QORV_FUZZ_CLANG} -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined -fno-omit-frame-pointer ${includes} ${A_SOURCES} ${links} ${A_LINK} -o ${output}
    DEPENDS ${A_SOURCES}
    COMMAND_EXPAND_LISTS VERBATIM
    COMMENT "Building libFuzzer program ${A_NAME} with clang")
  add_custom_target(${A_NAME} ALL DEPENDS ${output})
  set(work ${CMAKE_BINARY_DIR}/fuzz-work/${A_NAME})
  add_test(NAME ${A_NAME}_brief
    COMMAND sh -c "rm -rf \"$0\" && mkdir -p \"$0\" && exec \"$1\" -max_total_time=10 -timeout=10 -rss_limit_mb=2048 \"$0\" \"$2\""
            ${work} ${output} ${A_CORPUS})
  set_tests_properties(${A_NAME}_brief PROPERTIES LABELS unit TIMEOUT 120
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endfunction()
