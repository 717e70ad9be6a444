#!/usr/bin/env bash
# Install folders given as absolute paths (GNUInstallDirs allows them, and so
# do the game's own folder variables): the start command still reaches the
# program and the data folder, installed into a staging root under a prefix
# of its own. Folders that would put the start command and the program in
# one place are refused. A stand-in program is installed in place of the
# real one, so nothing needs building but the install files.
#   absolute_folders.sh <source folder> <CMake generator>
set -euo pipefail
source=$1 generator=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(readlink -f "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
prefix=/opt/veltrix

# Configures a fresh tree with the given folder settings and installs it
# into a new staging root; the output is in $work/log.
install_with() {
  tree=$work/tree stage=$work/stage
  rm -rf "$tree" "$stage"
  cmake -S "$source" -B "$tree" -G "$generator" -DBUILD_TESTING=OFF -DVELTRIX_BENCH=OFF "$@" >"$work/log" 2>&1 \
    || return 1
  cmake --build "$tree" --target veltrix_install_files >>"$work/log" 2>&1 || return 1
  # The program's place in the build tree; it reports where it was started.
  printf '#!/bin/sh\necho "$(pwd -P)|$(readlink -f "$0")|$*"\n' >"$tree/veltrix"
  chmod +x "$tree/veltrix"
  DESTDIR=$stage cmake --install "$tree" --prefix "$prefix" >>"$work/log" 2>&1
}

# settings | start command | program | data folder (the last three in the stage)
cases=(
  "-DCMAKE_INSTALL_LIBEXECDIR=/usr/lib/veltrix-exec|$prefix/games|/usr/lib/veltrix-exec/veltrix|$prefix/share/games/veltrix"
  "-DVELTRIX_INSTALL_GAMEDATADIR=/srv/veltrix data|$prefix/games|$prefix/libexec/veltrix|/srv/veltrix data"
  "-DVELTRIX_INSTALL_LAUNCHERDIR=/usr/local/games|/usr/local/games|$prefix/libexec/veltrix|$prefix/share/games/veltrix"
  "-DVELTRIX_INSTALL_PROGRAMDIR=/var/lib/it's \$here|$prefix/games|/var/lib/it's \$here|$prefix/share/games/veltrix"
)
for case in "${cases[@]}"; do
  IFS='|' read -r setting launcher program data <<<"$case"
  install_with "$setting" || { cat "$work/log" >&2; fail "$setting: install failed"; }
  command=$stage$launcher/veltrix
  [[ -x "$command" ]] || fail "$setting: no start command at $launcher"
  # A start command that runs itself never ends; the bound ends the test.
  started=$(cd / && timeout 30 "$command" one 'two words') \
    || fail "$setting: the start command failed or never ended (status $?): $(head -c 300 "$command")"
  [[ "$started" == "$stage$data|$stage$program/veltrix|one two words" ]] \
    || fail "$setting: started '$started', wanted the program in $program from $data"
done

# The start command and the program in one folder cannot both be there.
for setting in -DVELTRIX_INSTALL_PROGRAMDIR=games "-DVELTRIX_INSTALL_PROGRAMDIR=$prefix/games"; do
  if install_with "$setting"; then fail "$setting: installed the program over its start command"; fi
  grep -q "start command and the program" "$work/log" || { cat "$work/log" >&2; fail "$setting: no clear error"; }
done
echo "absolute install folders pass"
