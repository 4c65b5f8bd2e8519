# Shared by ./play and ./check: installs the Debian packages the build needs when any is
# missing (one apt-get update first), and configures and builds a build folder.

# fonts-dejavu-core and fonts-arphic-uming hold the faces the tests and the reference frames draw
# text in (tests/support/fonts.conf); a player's game takes whatever fonts the machine has.
CALVADRINE_PACKAGES=(
  cmake g++ make ninja-build lld pkg-config ccache
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-arphic-uming libpng-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libcairo2-dev libpixman-1-dev
  flex bison libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)

install_missing_packages() {
  local missing=()
  local package
  for package in "${CALVADRINE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build <folder> <cmake options...>
# Builds with Ninja, which keeps every core busy across targets; a folder that another
# generator configured is configured afresh.
configure_and_build() {
  local folder=$1
  shift
  if [ -f "$folder/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$folder/CMakeCache.txt"; then
    rm -rf "$folder/CMakeCache.txt" "$folder/CMakeFiles"
  fi
  cmake -S . -B "$folder" -G Ninja "$@"
  cmake --build "$folder" -j "$(nproc)"
}
