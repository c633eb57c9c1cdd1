# Sourced by the shell tests: the environment of everything they start, as
# entorno.h gives the C++ tests theirs. Nothing of the caller's environment
# is kept but what finds programs, the user's home and the sanitizers'
# options (the same list as entorno::kHeredadas); there is no session bus,
# which libraries would otherwise start in the runtime folder; the platform,
# display and folders are each test's to add.
#
#   "${limpio[@]}" NAME=VALUE... COMMAND ARGUMENTS...

limpio=(env -i)
for nombre in PATH HOME USER LOGNAME ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  [ -n "${!nombre+x}" ] && limpio+=("$nombre=${!nombre}")
done
unset nombre
limpio+=(LANG=C.UTF-8 DBUS_SESSION_BUS_ADDRESS=disabled:)
