# Shared build helpers: add_project_folders, project_test, project_benchmark, add_child_folders,
# add_programs_target, project_fuzz_target.

# add_project_folders(<folders...>): adds each folder (relative to the project root) in order; a
# listed folder without a CMakeLists.txt stops the configuration with its name, never a silent skip.
function(add_project_folders)
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      message(FATAL_ERROR "folder '${folder}' is listed for the build but has no CMakeLists.txt")
    endif()
    add_subdirectory(${PROJECT_SOURCE_DIR}/${folder} ${PROJECT_BINARY_DIR}/${folder})
  endforeach()
endfunction()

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

# project_fuzz_target(NAME <name> SOURCES <files...> [LIBS <targets...>] CORPUS <folders...>
#                     [DICT <file>] [MAX_LEN <bytes>] [SEED_TARGETS <targets...>] [REGRESSIONS <folder>])
# One reader's fuzz target: SOURCES define LLVMFuzzerTestOneInput (and may define
# LLVMFuzzerInitialize). CORPUS folders hold the seeds (committed, or written at build time by the
# SEED_TARGETS); REGRESSIONS (default regressions/<name> beside the CMakeLists.txt) holds every input
# that ever crashed the target.
# With FUZZ=ON (clang) it builds the libFuzzer executable fuzz_<name> and writes its settings to
# fuzz-targets/<name>.env in the build folder for tests/fuzz/run.sh. Otherwise it builds
# fuzz_<name>_replay and registers the CTest fuzz_<name>_replay, which passes every seed and
# regression input through the same entry function (plain and sanitized builds).
function(project_fuzz_target)
  cmake_parse_arguments(F "" "NAME;DICT;MAX_LEN;REGRESSIONS" "SOURCES;LIBS;CORPUS;SEED_TARGETS" ${ARGN})
  if(NOT F_REGRESSIONS)
    set(F_REGRESSIONS ${CMAKE_CURRENT_SOURCE_DIR}/regressions/${F_NAME})
  endif()
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 4096)
  endif()
  set(inputs ${F_CORPUS} ${F_REGRESSIONS})
  if(FUZZ)
    set(target fuzz_${F_NAME})
    add_executable(${target} ${F_SOURCES})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    set(target fuzz_${F_NAME}_replay)
    if(NOT TARGET project_fuzz_replay_main)
      add_library(project_fuzz_replay_main STATIC ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    endif()
    add_executable(${target} ${F_SOURCES})
    target_link_libraries(${target} PRIVATE project_fuzz_replay_main)
  endif()
  target_link_libraries(${target} PRIVATE ${F_LIBS} platform_system)
  if(F_SEED_TARGETS)
    add_dependencies(${target} ${F_SEED_TARGETS})
  endif()
  if(FUZZ)
    list(JOIN inputs " " folders)
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets/${F_NAME}.env CONTENT
"FUZZ_TARGET='${target}'
FUZZ_EXE='$<TARGET_FILE:${target}>'
FUZZ_MAX_LEN='${F_MAX_LEN}'
FUZZ_DICT='${F_DICT}'
FUZZ_INPUTS='${folders}'
")
  else()
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${target}.run)
    file(MAKE_DIRECTORY ${workdir})
    add_test(NAME ${target} COMMAND ${target} ${inputs} WORKING_DIRECTORY ${workdir})
    set_tests_properties(${target} PROPERTIES TIMEOUT 300
      ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${workdir}/config")
  endif()
endfunction()

# add_programs_target(<name> <folders...>): a target that builds every program, tool and library
# defined in the folders (and their subfolders) and nothing else, so a build for running the game
# leaves the test and benchmark programs out.
function(add_programs_target name)
  set(wanted)
  set(pending)
  foreach(folder IN LISTS ARGN)
    list(APPEND pending ${PROJECT_SOURCE_DIR}/${folder})
  endforeach()
  while(pending)
    list(POP_FRONT pending dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND wanted ${target})
      endif()
    endforeach()
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${children})
  endwhile()
  add_custom_target(${name})
  if(wanted)
    add_dependencies(${name} ${wanted})
  endif()
endfunction()
