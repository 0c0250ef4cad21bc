# Sourced by the scripts: answers whether this machine runs 32-bit programs
# through Debian's i386 user-mode emulator, and sets the sanitizer options
# that follow from it. LeakSanitizer cannot stop the threads of an emulated
# program and hangs at exit, so leak detection is off there; address and
# undefined-behaviour checks stay on everywhere.

# Answers success when an enabled binfmt_misc entry hands i386 programs to
# qemu. Such an entry takes precedence over native execution, so this holds
# even on a kernel that could run them itself.
koru2_emulated() {
  local entry
  for entry in /proc/sys/fs/binfmt_misc/*; do
    [ -f "$entry" ] || continue
    case "$(basename "$entry")" in register | status) continue ;; esac
    grep -qx enabled "$entry" 2>/dev/null || continue
    grep -q '^interpreter .*qemu-i386' "$entry" 2>/dev/null && return 0
  done
  return 1
}

# 1 where LeakSanitizer can run, 0 under the emulator.
koru2_detect_leaks() {
  if koru2_emulated; then echo 0; else echo 1; fi
}

# Exports the sanitizer options every run of our programs uses (test
# discovery runs them at build time too, so call this before building).
# Says once when leak detection is off.
#
# The emulator reports an i686 machine, so the address sanitizer assumes a
# 32-bit kernel's 3 GiB of user space and has no shadow above it; but the
# emulator hands out the whole 4 GiB once the space below its first mappings
# fills (a test with many freed blocks in quarantine gets there). Capping the
# emulated address space keeps every mapping where the sanitizer can see it.
# The cap stays a little under 3 GiB: when the sanitizer unmaps a block it
# looks up the shadow of the block's end too, and a block ending exactly at
# 3 GiB fails that lookup.
koru2_sanitizer_env() {
  local leaks
  leaks=$(koru2_detect_leaks)
  if [ "$leaks" = 0 ]; then export QEMU_RESERVED_VA=0xbfff0000; fi
  export ASAN_OPTIONS="abort_on_error=1:detect_leaks=$leaks${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  if [ "$leaks" = 0 ]; then
    echo "32-bit programs run through the i386 emulator here: LeakSanitizer is off"
  fi
}
