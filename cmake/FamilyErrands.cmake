# Shared build helpers. Every target of ours goes through fe_warnings so that the warning set and the
# sanitizers are the same everywhere; library headers come in as system headers and stay quiet.

function(fe_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  # GCC 12 reports -Wrestrict inside libstdc++'s string concatenation at -O2 and above where there is no
  # overlap (a known false positive of that compiler); optimised builds would fail on correct code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(FE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Sanitizers must be on the link line of every executable, including ones without our sources.
function(fe_executable_sanitize target)
  if(FE_SANITIZE)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# A SHA-256 of the files (paths from the project's root) in `out`; an edit of any of them reconfigures.
function(fe_source_key out)
  set(joined "")
  foreach(source ${ARGN})
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${PROJECT_SOURCE_DIR}/${source})
    file(SHA256 ${PROJECT_SOURCE_DIR}/${source} source_hash)
    string(APPEND joined ${source_hash})
  endforeach()
  string(SHA256 key "${joined}")
  set(${out} ${key} PARENT_SCOPE)
endfunction()

# The layers a layer may use, from its line of the layer table (cmake/LayerTable.txt); a backend
# without a line of its own takes the line of engine/*.
function(fe_layer_uses layer out)
  # An edited table reconfigures the build, so the links follow it at once.
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/cmake/LayerTable.txt)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/LayerTable.txt lines REGEX "^[^#].*:")
  set(found "")
  set(fallback "")
  set(listed FALSE)
  foreach(line ${lines})
    string(REGEX MATCH "^([^:]+):(.*)$" matched "${line}")
    string(STRIP "${CMAKE_MATCH_1}" name)
    string(STRIP "${CMAKE_MATCH_2}" uses)
    separate_arguments(uses UNIX_COMMAND "${uses}")
    if(name STREQUAL layer)
      set(found "${uses}")
      set(listed TRUE)
    elseif(name STREQUAL "engine/*")
      set(fallback "${uses}")
    endif()
  endforeach()
  if(NOT listed)
    if(layer MATCHES "^engine/")
      set(found "${fallback}")
    else()
      message(FATAL_ERROR "Layer ${layer} has no line in cmake/LayerTable.txt")
    endif()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The libraries of the layers a layer may use. Game layers that have no code yet have no library and are
# left out; the table keeps their rule for when their code lands.
function(fe_layer_libraries layer out)
  fe_layer_uses(${layer} uses)
  set(libraries "")
  foreach(use ${uses})
    if(use STREQUAL "platform")
      list(APPEND libraries platform)
    elseif(use MATCHES "^engine/(.+)$")
      list(APPEND libraries engine_${CMAKE_MATCH_1})
    elseif(TARGET game_${use})
      list(APPEND libraries game_${use})
    endif()
  endforeach()
  set(${out} "${libraries}" PARENT_SCOPE)
endfunction()

# A game layer: every .cpp under src/<layer>, linked to what its line of the layer table allows. A folder
# with headers only is an interface library; a missing or empty folder makes no target.
function(fe_add_game_layer layer)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${layer}/*.h)
  fe_layer_libraries(${layer} libraries)
  if(sources)
    add_library(game_${layer} STATIC ${sources})
    target_include_directories(game_${layer} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(game_${layer} PUBLIC ${libraries})
    fe_warnings(game_${layer})
  elseif(headers)
    add_library(game_${layer} INTERFACE)
    target_include_directories(game_${layer} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(game_${layer} INTERFACE ${libraries})
  endif()
endfunction()

# The browser's own backends (on the toolchain's fetch, ...) have no place in the window build; the
# browser build leaves out its own list (FE_WEB_LEFT_OUT, cmake/Web.cmake).
set(FE_WINDOW_LEFT_OUT http_web)

# Every src/engine/<service> with a CMakeLists.txt defines its own engine_<service> target, but those the
# build leaves out.
function(fe_add_engine_services)
  if(EMSCRIPTEN)
    set(left_out ${FE_WEB_LEFT_OUT})
  else()
    set(left_out ${FE_WINDOW_LEFT_OUT})
  endif()
  file(GLOB children LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/src/engine/*)
  foreach(child ${children})
    get_filename_component(service ${child} NAME)
    if(service IN_LIST left_out)
      continue()
    endif()
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# A backend library under src/engine/<service>: all its .cpp files, the layers its line of the layer
# table allows (the platform API, and the few other backends it builds on), and the libraries given after
# LIBS.
function(fe_add_engine_service service)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(engine_${service} STATIC ${sources})
  target_include_directories(engine_${service} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  fe_layer_libraries(engine/${service} layers)
  target_link_libraries(engine_${service} PUBLIC ${layers} ${ARG_LIBS})
  fe_warnings(engine_${service})
  set_property(GLOBAL APPEND PROPERTY FE_ENGINE_SERVICES engine_${service})
endfunction()

# A GoogleTest executable from every *Test.cpp in the calling folder, registered with ctest. WINDOW marks
# a suite whose tests open real windows: the GL driver's worker threads make LeakSanitizer's exit-time
# tracer crash now and then, so leak checking is off there (every other suite checks our code for leaks).
# LONG marks a headless suite whose tests play whole levels (the bot over several levels, a session after
# another): under the sanitizers on two busy cores one such test takes minutes, so it gets the window
# suites' limit.
function(fe_add_test_suite name)
  cmake_parse_arguments(ARG "WINDOW;LONG" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  fe_warnings(${name})
  # Window suites draw the whole world in Mesa's software renderer under the sanitizers: on a two-core
  # machine one such session takes minutes, so they get a longer limit than the presets' 300 s.
  if(ARG_WINDOW)
    set(leaks 0)
    set(timeout 900)
  elseif(ARG_LONG)
    set(leaks 1)
    set(timeout 900)
  else()
    set(leaks 1)
    set(timeout 300)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout} ENVIRONMENT
                       "ASAN_OPTIONS=detect_leaks=${leaks};UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# Compiles every header of ours on its own, so that each one includes what it uses.
function(fe_add_header_check)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/*.h)
  set(units)
  foreach(header ${headers})
    string(MAKE_C_IDENTIFIER ${header} id)
    set(unit ${CMAKE_BINARY_DIR}/header_check/${id}.cpp)
    if(NOT EXISTS ${unit})
      file(WRITE ${unit} "#include \"${header}\"\n")
    endif()
    list(APPEND units ${unit})
  endforeach()
  add_library(header_check OBJECT ${units} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(header_check PRIVATE ${PROJECT_SOURCE_DIR}/src)
  # Backend headers may include their libraries; give the check the same include paths.
  get_property(services GLOBAL PROPERTY FE_ENGINE_SERVICES)
  target_link_libraries(header_check PRIVATE platform ${services})
  fe_warnings(header_check)
endfunction()
