#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when something is missing,
# and makes sure 32-bit programs can be executed (natively, or through Debian's
# i386 user-mode emulator where the kernel refuses them).
set -euo pipefail

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
install_pkgs() {
  echo "Installing: $*"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "$@" >/dev/null
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  updated_arch=1
fi
for p in cmake ninja-build g++ g++-multilib googletest ccache clang-format \
         libpng-dev:i386 zlib1g-dev:i386 libbenchmark-dev:i386 libsdl2-dev:i386 \
         libogg-dev:i386 libvorbis-dev:i386 libtheora-dev:i386 \
         libfreetype-dev:i386 fonts-vlgothic libmpg123-dev:i386 libmp3lame-dev:i386 xvfb; do
  have_pkg "$p" || need+=("$p")
done

if [ ${#need[@]} -gt 0 ] || [ -n "${updated_arch:-}" ]; then
  if [ ${#need[@]} -gt 0 ]; then install_pkgs "${need[@]}"; else apt-get update -qq; fi
fi

# Does a tiny static 32-bit program run here?
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
printf 'int main(void) { return 0; }\n' >"$probe_dir/probe.c"
gcc -m32 -static -o "$probe_dir/probe" "$probe_dir/probe.c"
if "$probe_dir/probe" 2>/dev/null; then
  exit 0
fi

# The kernel refuses 32-bit programs: hand them to qemu-i386 through binfmt_misc.
have_pkg qemu-user || install_pkgs qemu-user
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$binfmt/register" ]; then
  mount -t binfmt_misc binfmt_misc "$binfmt"
fi
if [ ! -e "$binfmt/qemu-i386" ]; then
  # i386 ELF executables and position-independent ones (e_type 2 or 3, by the
  # mask); F opens the interpreter now, so it serves every later exec.
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  echo ":qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386:F" >"$binfmt/register"
  did="registered /usr/bin/qemu-i386 for i386 programs"
else
  echo 1 >"$binfmt/qemu-i386"
  did="enabled the i386 emulator's registration"
fi
if ! "$probe_dir/probe" 2>/dev/null; then
  echo "32-bit programs cannot be executed here, even through qemu-i386" >&2
  exit 1
fi
echo "This kernel cannot execute 32-bit programs: $did."
