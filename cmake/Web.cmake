# The browser build: the WebAssembly toolchain's compilers, every library from build/web-deps/prefix
# (scripts/install-web-deps.sh builds them there from Debian's source packages). Nothing of the machine's
# own include or library folders is read, so a host library can never slip into the page.

set(FE_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${FE_WEB_PREFIX}/.built-libsdl2")
  message(FATAL_ERROR "No libraries for the browser in ${FE_WEB_PREFIX}: run `make web-deps` first")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${FE_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${FE_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${FE_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Where the browser has no counterpart (libcurl's sockets, a desktop to hand links to), the service is left
# out of this build; the browser's fetch (http_web) is the HTTP client instead of libcurl's.
set(FE_WEB_LEFT_OUT desktop http_curl)

# GLM as the window build sees it: header-only, copied into the prefix.
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FE_WEB_PREFIX}/include")
set(glm_FOUND TRUE)

# The toolchain's clang accepts coroutines from std::experimental and says so on every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A coroutine handing over to another (await_suspend returning a handle) is a guaranteed tail call.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Exceptions are caught as in the window build (a level file's parse error, a thread that cannot start).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Libraries some backends name bare (Recast/Detour ship no CMake package) are found in the prefix too.
link_directories(${FE_WEB_PREFIX}/lib)
