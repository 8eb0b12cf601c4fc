# Sourced by the scripts that build libraries for another target (scripts/windows,
# scripts/web) from Debian's own source packages: apt runs with a sources list and state of
# its own (deb-src entries made from the machine's deb entries), so the machine's apt
# configuration is never changed.
#   build_media_libraries TOOLCHAIN LIBS WORK JOBS NAME [JPEG-CMAKE-ARGUMENT...]
#       libjpeg-turbo, libogg and libvorbis built static with the CMake toolchain file into
#       LIBS (lib/, include/, CMake configs), once: kept while all three are there. WORK is
#       scratch space, removed after; NAME says for what in the one line it prints; the
#       arguments after it go to libjpeg-turbo's configuration.

# apt with a configuration of its own under $1.
private_apt() {
  local dir=$1
  shift
  apt-get -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/sources.list.d" \
    -o Dir::State="$dir/state" -o Dir::Cache="$dir/cache" -o APT::Sandbox::User=root -qq "$@"
}

# The machine's package sources as source-package entries, in a folder of our own.
write_source_entries() {
  local dir=$1
  mkdir -p "$dir/sources.list.d" "$dir/state/lists/partial" "$dir/cache/archives/partial"
  : >"$dir/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$dir/sources.list"
  fi
  local f
  for f in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    case $f in
      *.sources) sed 's/^Types:.*/Types: deb-src/' "$f" >"$dir/sources.list.d/$(basename "$f")" ;;
      *.list) sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$dir/sources.list.d/$(basename "$f")" ;;
    esac
  done
}

fetch_debian_sources() {
  local dir=$1
  shift
  write_source_entries "$dir/apt"
  private_apt "$dir/apt" update
  mkdir -p "$dir/src"
  (cd "$dir/src" && private_apt "$dir/apt" source "$@" >/dev/null)
}

debian_source_folder() {
  find "$1/src" -maxdepth 1 -type d -name "$2-*" | head -n 1
}

# One library from its unpacked source, built with CMake and installed into $libs.
build_library() {
  local package=$1
  shift
  local src
  src=$(debian_source_folder "$work" "$package")
  cmake -S "$src" -B "$work/build/$package" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$libs" \
    -DCMAKE_PREFIX_PATH="$libs" "$@" >"$work/$package.log" 2>&1 ||
    { tail -n 30 "$work/$package.log" >&2; return 1; }
  { cmake --build "$work/build/$package" -j"$jobs" && cmake --install "$work/build/$package"; } \
    >>"$work/$package.log" 2>&1 || { tail -n 30 "$work/$package.log" >&2; return 1; }
}

build_media_libraries() {
  local toolchain=$1 libs=$2 work=$3 jobs=$4 name=$5
  shift 5
  if [ -f "$libs/lib/libjpeg.a" ] && [ -f "$libs/lib/libogg.a" ] && [ -f "$libs/lib/libvorbisfile.a" ]; then
    return 0
  fi
  echo "== Libraries for $name from Debian's source packages (once, into $libs)"
  rm -rf "$work" "$libs"
  fetch_debian_sources "$work" libjpeg-turbo libogg libvorbis
  build_library libogg
  build_library libvorbis
  build_library libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF "$@"
  rm -rf "$work"
}
