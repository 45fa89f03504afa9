#!/usr/bin/env bash
# Installs what the browser build needs: the WebAssembly toolchain and the browser for its tests from
# Debian, then the libraries the game links, built from Debian's own source packages with that toolchain
# into build/web-deps/prefix (static, release). The toolchain's "ports" would download from elsewhere, so
# every library is built here instead.
#
# Idempotent: packages already present are left alone, a source already unpacked is not fetched again and
# a library already built (its stamp in the prefix) is skipped.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
deps="$root/build/web-deps"
src="$deps/src"
prefix="$deps/prefix"
work="$deps/build"
jobs="${JOBS:-$(nproc)}"
mkdir -p "$src" "$prefix" "$work"

export NODE_PATH=/usr/share/nodejs
export DEBIAN_FRONTEND=noninteractive

packages=(emscripten node-acorn dpkg-dev chromium tcl libglm-dev libtomlplusplus-dev libstb-dev)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
updated=no
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  updated=yes
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source entries for the same archive the machine installs from: the machine's own sources file with
# its types turned into deb-src, kept in a file of ours.
source_list=/etc/apt/sources.list.d/family-errands-web-src.sources
ensure_source_entries() {
  if [ ! -f "$source_list" ]; then
    local from=/etc/apt/sources.list.d/debian.sources
    if [ ! -f "$from" ]; then
      echo "install-web-deps: no $from to derive source entries from" >&2
      exit 1
    fi
    sed -e 's/^Types:.*$/Types: deb-src/' "$from" | "${sudo[@]}" tee "$source_list" >/dev/null
    updated=no
  fi
  if [ "$updated" = no ]; then
    "${sudo[@]}" apt-get update -qq
    updated=yes
  fi
}

# fetch PACKAGE: unpacks Debian's source package PACKAGE (its patches applied) under src/ and prints the
# folder.
fetch() {
  local package="$1"
  local found
  found="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "${package}-*" | head -n 1)"
  if [ -z "$found" ]; then
    ensure_source_entries
    (cd "$src" && apt-get source -qq "$package" >&2)
    found="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "${package}-*" | head -n 1)"
  fi
  if [ -z "$found" ]; then
    echo "install-web-deps: apt-get source $package left no folder" >&2
    exit 1
  fi
  echo "$found"
}

built() { [ -f "$prefix/.built-$1" ]; }
mark() { touch "$prefix/.built-$1"; }

# cmake_build NAME SOURCE [cmake options...]
cmake_build() {
  local name="$1" source="$2"
  shift 2
  rm -rf "${work:?}/$name"
  emcmake cmake -S "$source" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.configure.log"
  cmake --build "$work/$name" -j "$jobs" >"$work/$name.build.log"
  cmake --install "$work/$name" >"$work/$name.install.log"
}

step() { echo "install-web-deps: $1"; }

if ! built zlib; then
  step "zlib"
  # Debian's tree drops the Windows resources its CMake file lists, so its own configure script builds it,
  # in a copy (it builds in place).
  tree="$(fetch zlib)"
  rm -rf "$work/zlib"
  cp -r "$tree" "$work/zlib"
  (cd "$work/zlib" && emconfigure ./configure --static --prefix="$prefix" >configure.log 2>&1 &&
    emmake make -j "$jobs" libz.a >build.log 2>&1 && emmake make install >install.log 2>&1)
  mark zlib
fi

if ! built libspng; then
  step "libspng"
  # One C file; its CMake file sets up the shared library even when only the static one is asked for.
  tree="$(fetch libspng)"
  mkdir -p "$work/libspng" "$prefix/lib" "$prefix/include"
  emcc -O2 -I"$prefix/include" -c "$tree/spng/spng.c" -o "$work/libspng/spng.o"
  emar rcs "$prefix/lib/libspng.a" "$work/libspng/spng.o"
  cp "$tree/spng/spng.h" "$prefix/include/"
  mark libspng
fi

if ! built libjpeg-turbo; then
  step "libjpeg-turbo"
  # The size checks misread the toolchain's answers (size_t came out as 9 bytes): wasm32 sizes are given,
  # and its install folders are taken against the source tree unless absolute.
  cmake_build libjpeg-turbo "$(fetch libjpeg-turbo)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DCMAKE_INSTALL_LIBDIR="$prefix/lib" \
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
  mark libjpeg-turbo
fi

if ! built sqlite3; then
  step "sqlite3"
  tree="$(fetch sqlite3)"
  # The amalgamation is made by the source tree's own tool (it needs tclsh), then compiled by the toolchain.
  rm -rf "$work/sqlite3"
  mkdir -p "$work/sqlite3"
  (cd "$work/sqlite3" && "$tree/configure" --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1)
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$work/sqlite3/sqlite3.c" \
    -o "$work/sqlite3/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3/sqlite3.o"
  mkdir -p "$prefix/include"
  cp "$work/sqlite3/sqlite3.h" "$tree/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$work/sqlite3/sqlite3.h" "$prefix/include/"
  mark sqlite3
fi

if ! built bullet; then
  step "bullet"
  cmake_build bullet "$(fetch bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=ON -DUSE_DOUBLE_PRECISION=OFF \
    -DBULLET2_MULTITHREADING=OFF -DCMAKE_INSTALL_LIBDIR=lib
  mark bullet
fi

if ! built recastnavigation; then
  step "recastnavigation"
  cmake_build recastnavigation "$(fetch recastnavigation)" -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF -DCMAKE_INSTALL_LIBDIR=lib
  mark recastnavigation
fi

if ! built libsdl2; then
  step "libsdl2"
  cmake_build libsdl2 "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF -DCMAKE_INSTALL_LIBDIR=lib
  mark libsdl2
fi

if ! built imgui; then
  step "imgui"
  # Its core only, as the window build links it: the game draws its draw lists itself.
  tree="$(fetch imgui)"
  mkdir -p "$work/imgui" "$prefix/include/imgui"
  objects=()
  for unit in imgui imgui_draw imgui_tables imgui_widgets; do
    if [ -f "$tree/$unit.cpp" ]; then
      emcc -O2 -I"$tree" -c "$tree/$unit.cpp" -o "$work/imgui/$unit.o"
      objects+=("$work/imgui/$unit.o")
    fi
  done
  rm -f "$prefix/lib/libimgui.a"
  emar rcs "$prefix/lib/libimgui.a" "${objects[@]}"
  cp "$tree"/imgui.h "$tree"/imconfig.h "$tree"/imgui_internal.h "$tree"/imstb_*.h "$prefix/include/imgui/"
  mark imgui
fi

# Header-only libraries come as Debian installs them (the same packages the window build uses), copied
# into the prefix so the toolchain never reads the machine's own include folder.
for header in glm toml++ stb; do
  if [ ! -d "$prefix/include/$header" ]; then
    step "$header headers"
    cp -r "/usr/include/$header" "$prefix/include/$header"
  fi
done

# pkg-config files for what ships none, so the engine's build files find every library the same way on
# both builds; OpenAL is the toolchain's own (on Web Audio).
write_pc() {
  local name="$1" cflags="$2" libs="$3"
  printf 'Name: %s\nDescription: %s for the browser build\nVersion: 0\nCflags: %s\nLibs: %s\n' \
    "$name" "$name" "$cflags" "$libs" >"$prefix/lib/pkgconfig/$name.pc"
}
mkdir -p "$prefix/lib/pkgconfig"
write_pc tomlplusplus "-I$prefix/include" ""
write_pc spng "-I$prefix/include" "-L$prefix/lib -lspng -lz"
write_pc stb "-I$prefix/include/stb" ""
write_pc imgui "-I$prefix/include/imgui" "-L$prefix/lib -limgui"
write_pc openal "" "-lopenal"
if [ ! -f "$prefix/lib/pkgconfig/libjpeg.pc" ]; then
  write_pc libjpeg "-I$prefix/include" "-L$prefix/lib -ljpeg"
fi

step "done: $prefix"
