# Shared helpers for the project's targets.

set(LUMADEX_WARNINGS -Wall -Wextra -Wpedantic)

# lumadex_library(name SOURCES ... PUBLIC ... PRIVATE ...): a static library of our own code.
# PUBLIC names what its headers include, PRIVATE what only its sources use; tests/layering holds
# both lists to the layer order.
function(lumadex_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lumadex_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${LUMADEX_WARNINGS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# lumadex_test(name SOURCES ... LIBS ...): one GoogleTest suite, run under ctest
# offscreen with a temporary home of its own (tests/support provides main()).
function(lumadex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${LUMADEX_WARNINGS})
  target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "QTWEBENGINE_CHROMIUM_FLAGS=set:--no-sandbox --disable-gpu"
               TIMEOUT 120)
endfunction()

# lumadex_bench(name SOURCES ... LIBS ...): one Google Benchmark program.
function(lumadex_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${LUMADEX_WARNINGS})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
