# Shared build helpers: project_test, project_benchmark, add_child_folders.

# project_test(NAME <name> SOURCES <files...> LIBS <targets...>)
# Builds a GoogleTest executable and registers each of its tests with CTest. Every test program
# starts in tests/test_main.cpp, which sets the headless environment (SDL off screen on Mesa's
# llvmpipe, dummy audio, TEST_SOURCE_DIR, XDG_CONFIG_HOME in the scratch folder); each program runs
# in a scratch working directory of its own under the build tree.
function(project_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT TARGET project_test_main)
    add_library(project_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/test_main.cpp)
    target_link_libraries(project_test_main PUBLIC GTest::gtest GTest::gmock)
    target_compile_definitions(project_test_main PRIVATE PROJECT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} project_test_main)
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}.run)
  file(MAKE_DIRECTORY ${workdir})
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${workdir}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # Tests of one program share its scratch folder, so they take turns.
    PROPERTIES TIMEOUT 300 RESOURCE_LOCK ${T_NAME})
endfunction()

# project_benchmark(NAME <name> SOURCES <files...> LIBS <targets...>)
function(project_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# add_child_folders(): adds every direct subfolder of the current folder that has a CMakeLists.txt,
# in name order, so a new test, benchmark or tool folder joins the build by itself.
function(add_child_folders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
