#!/usr/bin/env bash
# Sets up the web build: Debian's emscripten and Chromium, then SDL2, SDL2_mixer, Bullet,
# Recast/Detour and SQLite built for WebAssembly from Debian's own source packages, once, into a
# cache outside the checkout (a second run finds them built and only checks the stamps).
# Header-only libraries come from the Debian -dev packages the desktop build uses.
# Usage: scripts/setup_web.sh            prints nothing else on success; the cache is $MZ_WEB_CACHE
#        (default ${XDG_CACHE_HOME:-~/.cache}/mzfootball-web)
#        scripts/setup_web.sh --packages-only   the packages and the source entry, no libraries
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
# shellcheck source=scripts/web_env.sh
source scripts/web_env.sh

packages=(emscripten binaryen node-acorn chromium dpkg-dev tcl xz-utils
          nlohmann-json3-dev libglm-dev libcli11-dev libfmt-dev libstb-dev fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# `apt-get source` needs a source entry for bookworm's main component, beside the binary ones.
src_list=/etc/apt/sources.list.d/mzfootball-deb-src.sources
if ! grep -rqs "^Types:.*deb-src" /etc/apt/sources.list.d/ && ! grep -qs "^deb-src" /etc/apt/sources.list; then
  echo "Adding a deb-src entry for bookworm main ($src_list)"
  "${sudo[@]}" tee "$src_list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${sudo[@]}" apt-get update -qq
fi

[[ ${1:-} == --packages-only ]] && exit 0

mkdir -p "$MZ_WEB_CACHE/src" "$MZ_WEB_PREFIX/include" "$MZ_WEB_PREFIX/lib"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}  # like the desktop builds: every core unless told

# Unpacks Debian's source package $1 (patches applied) and prints its folder.
unpack() {
  local pkg=$1 dir
  dir=$(find "$MZ_WEB_CACHE/src" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -n1)
  if [[ -z $dir ]]; then
    (cd "$MZ_WEB_CACHE/src" && apt-get source -qq "$pkg" >/dev/null 2>&1) ||
      { echo "setup_web: apt-get source $pkg failed" >&2; exit 1; }
    dir=$(find "$MZ_WEB_CACHE/src" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -n1)
  fi
  [[ -n $dir ]] || { echo "setup_web: no source folder for $pkg" >&2; exit 1; }
  echo "$dir"
}

# Each library's recipe (its options, below) is stamped when built: a changed recipe rebuilds that
# library alone. True when library $1 was built by recipe $2 already.
built() { [[ -f $MZ_WEB_PREFIX/.stamp-$1 && $(cat "$MZ_WEB_PREFIX/.stamp-$1") == "$2" ]]; }
stamp() { echo "$2" >"$MZ_WEB_PREFIX/.stamp-$1"; }

# Builds and installs the CMake project in $2 for library $1 with the extra cache options after.
cmake_lib() {
  local name=$1 dir=$2
  shift 2
  local build="$MZ_WEB_CACHE/build/$name"
  echo "Building $name for the web (once)"
  rm -rf "$build" && mkdir -p "$MZ_WEB_CACHE/build"
  emcmake cmake -S "$dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$MZ_WEB_PREFIX" -DCMAKE_PREFIX_PATH="$MZ_WEB_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$MZ_WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 ||
    { tail -30 "$build.log" >&2; echo "setup_web: configuring $name failed (see $build.log)" >&2; exit 1; }
}
cmake_install() {
  local name=$1
  shift
  local build="$MZ_WEB_CACHE/build/$name"
  { cmake --build "$build" -j "$jobs" "$@" && cmake --install "$build"; } >>"$build.log" 2>&1 ||
    { tail -30 "$build.log" >&2; echo "setup_web: building $name failed (see $build.log)" >&2; exit 1; }
}

# Builds only the named library targets of $1 and copies their archives (the caller copies the
# headers): the projects' own install steps want every part built.
cmake_targets() {
  local name=$1
  shift
  local build="$MZ_WEB_CACHE/build/$name" target
  cmake --build "$build" -j "$jobs" --target "$@" >>"$build.log" 2>&1 ||
    { tail -30 "$build.log" >&2; echo "setup_web: building $name failed (see $build.log)" >&2; exit 1; }
  mkdir -p "$MZ_WEB_PREFIX/include/bullet" "$MZ_WEB_PREFIX/include/recastnavigation"
  for target in "$@"; do
    find "$build" -name "lib$target.a" -exec cp {} "$MZ_WEB_PREFIX/lib/" \;
    [[ -f $MZ_WEB_PREFIX/lib/lib$target.a ]] || { echo "setup_web: $name built no lib$target.a" >&2; exit 1; }
  done
}

# Single-threaded (no shared memory needed); the parts the game uses: video, events, audio, timers.
sdl2=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  -DSDL_PTHREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF
  -DSDL_POWER=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF)
if ! built sdl2 "${sdl2[*]}"; then
  dir=$(unpack libsdl2 "libsdl2-[0-9]")
  cmake_lib sdl2 "$dir" "${sdl2[@]}"
  cmake_install sdl2
  stamp sdl2 "${sdl2[*]}"
fi

# The game's clips are generated in memory: no decoders at all.
mixer=(-DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_FLAC=OFF
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=OFF
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_INSTALL=ON -DSDL2MIXER_DEPS_SHARED=OFF)
if ! built sdl2-mixer "${mixer[*]}"; then
  dir=$(unpack libsdl2-mixer "libsdl2-mixer-[0-9]")
  cmake_lib sdl2-mixer "$dir" "${mixer[@]}"
  cmake_install sdl2-mixer
  stamp sdl2-mixer "${mixer[*]}"
fi

# Only the three libraries the game links, single precision like Debian's build.
bullet=(-DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF
  -DUSE_DOUBLE_PRECISION=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF)
if ! built bullet "${bullet[*]}"; then
  dir=$(unpack bullet "bullet-[0-9]")
  cmake_lib bullet "$dir" "${bullet[@]}"
  cmake_targets bullet LinearMath BulletCollision BulletDynamics
  (cd "$dir/src" && find . -name '*.h' -exec cp --parents {} "$MZ_WEB_PREFIX/include/bullet/" \;)
  stamp bullet "${bullet[*]}"
fi

recast=(-DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF)
if ! built recast "${recast[*]}"; then
  dir=$(unpack recastnavigation "recastnavigation-[0-9]")
  cmake_lib recast "$dir" "${recast[@]}"
  cmake_targets recast Recast Detour DetourCrowd
  for part in Recast Detour DetourCrowd; do cp "$dir/$part"/Include/*.h "$MZ_WEB_PREFIX/include/recastnavigation/"; done
  stamp recast "${recast[*]}"
fi

sqlite=(-O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1)
if ! built sqlite3 "${sqlite[*]}"; then
  dir=$(unpack sqlite3 "sqlite3-[0-9]")
  echo "Building sqlite3 for the web (once)"
  build="$MZ_WEB_CACHE/build/sqlite3"
  rm -rf "$build" && mkdir -p "$build"
  # The amalgamation is generated from the source tree by its own (native) build; then one file
  # is compiled for the web, single-threaded, without loadable extensions.
  { (cd "$build" && "$dir/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c) &&
    emcc "${sqlite[@]}" -c "$build/sqlite3.c" -o "$build/sqlite3.o" &&
    emar rcs "$MZ_WEB_PREFIX/lib/libsqlite3.a" "$build/sqlite3.o" &&
    cp "$build/sqlite3.h" "$MZ_WEB_PREFIX/include/"; } >"$build.log" 2>&1 ||
    { tail -30 "$build.log" >&2; echo "setup_web: building sqlite3 failed (see $build.log)" >&2; exit 1; }
  stamp sqlite3 "${sqlite[*]}"
fi

# Header-only libraries: the Debian -dev packages' own folders, seen through links so that the web
# compiler never searches the rest of /usr/include.
for h in nlohmann glm CLI fmt stb; do
  [[ -e $MZ_WEB_PREFIX/include/$h ]] || ln -s "/usr/include/$h" "$MZ_WEB_PREFIX/include/$h"
done
