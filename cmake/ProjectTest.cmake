# project_test(NAME <name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>])
# Builds a GoogleTest executable and registers each of its tests with CTest.
# Tests run headless: SDL draws off screen (Mesa's llvmpipe) and plays to the dummy audio driver,
# from a scratch working directory of their own under the build tree.
function(project_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}.run)
  file(MAKE_DIRECTORY ${workdir})
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${workdir}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT 300
      ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LIBGL_ALWAYS_SOFTWARE=1;TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR};XDG_CONFIG_HOME=${workdir}/config;${T_ENV}")
endfunction()

# project_benchmark(NAME <name> SOURCES <files...> LIBS <targets...>)
function(project_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
