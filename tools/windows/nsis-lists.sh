#!/usr/bin/env bash
# Writes the installer's two lists for the files of a folder (the saves
# folder left out): what to install, and what to remove again, each folder's
# contents before the folder.
#
#   nsis-lists.sh FOLDER INSTALL.nsh UNINSTALL.nsh
set -euo pipefail
folder=$(cd "$1" && pwd) install=$2 uninstall=$3

# NSIS reads $ as the start of a variable and " as the end of a string.
if [[ -n $(find "$folder" -name '*[$"]*') ]]; then
  echo "nsis-lists.sh: a file name in $folder holds \$ or \", which the installer cannot name" >&2
  exit 1
fi
windows_path() { local path=${1#"$folder"}; echo "\$INSTDIR${path//\//\\}"; }

: >"$install"
: >"$uninstall"
while read -r dir; do
  files=$(find "$dir" -maxdepth 1 -type f | LC_ALL=C sort)
  [[ -n $files ]] || continue
  echo "SetOutPath \"$(windows_path "$dir")\"" >>"$install"
  while read -r file; do
    echo "File \"$file\"" >>"$install"
  done <<<"$files"
done < <(find "$folder" -type d -not -path "$folder/saves" -not -path "$folder/saves/*" | LC_ALL=C sort)

while read -r path; do
  if [[ -d $path ]]; then
    echo "RMDir \"$(windows_path "$path")\"" >>"$uninstall"
  else
    echo "Delete \"$(windows_path "$path")\"" >>"$uninstall"
  fi
done < <(find "$folder" -mindepth 1 -not -path "$folder/saves" -not -path "$folder/saves/*" | LC_ALL=C sort -r)
