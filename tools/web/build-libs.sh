#!/usr/bin/env bash
# Builds the C and C++ libraries the web build links and Debian's Emscripten cannot provide
# (its ports download their sources, which this project does not allow) from Debian's own source
# packages, into a cache outside the work tree that every later build reuses.
#
# The cache is keyed by the Emscripten version and by each package's version: the same versions
# as the desktop's -dev packages, so both platforms run the same library code. A package whose
# install folder holds a finished stamp is not built again.
#
# Prints the cache folder (the install prefix to hand to CMake) on stdout; progress goes to stderr.
set -euo pipefail

cache_root=${PELL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pell-web}
emcc_version=$(emcc -dumpversion 2>/dev/null || emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}   # emcc's JavaScript tools need Debian's modules

# source package, the desktop -dev package whose version it must match
LIBS=(
  "zlib zlib1g-dev"
  "libsdl2 libsdl2-dev"
  "bullet libbullet-dev"
  "giflib libgif-dev"
)

log() { echo "web-libs: $*" >&2; }

source_version() {
  dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null
}

# Sets up a deb-src entry matching the machine's binary sources, once, so apt-get source works.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/pell-deb-src.sources
  if [[ -f $list ]] || grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local main=/etc/apt/sources.list.d/debian.sources
  [[ -f $main ]] || { log "no $main to copy a deb-src entry from"; exit 1; }
  local sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  log "adding a deb-src entry ($list) and updating the package lists"
  sed 's/^Types:.*/Types: deb-src/' "$main" | "${sudo[@]}" tee "$list" >/dev/null
  "${sudo[@]}" apt-get update -qq
}

# Fetches and unpacks one source package into a scratch folder; prints the unpacked folder.
fetch_source() {
  local pkg=$1 version=$2 work=$3
  mkdir -p "$work"
  (cd "$work" && apt-get source --download-only -qq "$pkg=$version" >&2 && dpkg-source -x --no-check ./*.dsc src >&2)
  echo "$work/src"
}

# Debian's zlib source leaves out the files its CMake project needs on Windows, which that
# project refers to everywhere; the library is a handful of C files, so compile them directly.
build_zlib() {
  local src=$1 build=$2 prefix=$3
  mkdir -p "$build" "$prefix/lib" "$prefix/include"
  local objects=()
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/$f.c" -o "$build/$f.o" >&2
    objects+=("$build/$f.o")
  done
  emar rcs "$prefix/lib/libz.a" "${objects[@]}" >&2
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

# giflib's own build is a plain Makefile for the host; its library is a few C files.
build_giflib() {
  local src=$1 build=$2 prefix=$3
  mkdir -p "$build" "$prefix/lib" "$prefix/include"
  local objects=()
  for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    [[ -f $src/$f.c ]] || continue
    emcc -O2 -c "$src/$f.c" -o "$build/$f.o" >&2
    objects+=("$build/$f.o")
  done
  emar rcs "$prefix/lib/libgif.a" "${objects[@]}" >&2
  cp "$src/gif_lib.h" "$prefix/include/"
}

build_libsdl2() {
  local src=$1 build=$2 prefix=$3
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >&2
  cmake --build "$build" >&2
  cmake --install "$build" >&2
}

build_bullet() {
  local src=$1 build=$2 prefix=$3
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON >&2
  cmake --build "$build" --target BulletDynamics BulletCollision LinearMath >&2
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  cp "$build"/src/BulletDynamics/libBulletDynamics.a "$build"/src/BulletCollision/libBulletCollision.a \
     "$build"/src/LinearMath/libLinearMath.a "$prefix/lib/"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

prefix_root="$cache_root/emcc-$emcc_version"
mkdir -p "$prefix_root"
for entry in "${LIBS[@]}"; do
  read -r pkg devpkg <<<"$entry"
  version=$(source_version "$devpkg")
  [[ -n $version ]] || { log "$devpkg is not installed (tools/setup.sh installs it)"; exit 1; }
  dir="$prefix_root/$pkg-${version//:/_}"
  [[ -f $dir/.built ]] && continue
  ensure_deb_src
  log "building $pkg $version for the web into $dir"
  start=$SECONDS
  work=$(mktemp -d "$prefix_root/.work-$pkg.XXXXXX")
  chmod 755 "$work"   # apt fetches as its own user
  trap 'rm -rf "$work"' EXIT
  src=$(fetch_source "$pkg" "$version" "$work")
  rm -rf "$dir"
  "build_$pkg" "$src" "$work/build" "$dir"
  touch "$dir/.built"
  rm -rf "$work"
  trap - EXIT
  log "built $pkg in $((SECONDS - start)) s"
done
echo "$prefix_root"
