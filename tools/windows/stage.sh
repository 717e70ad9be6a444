#!/usr/bin/env bash
# Gathers the Windows program and everything it needs to run into one folder,
# the contents of the portable zip and of the installer:
#
#   stage.sh PROGRAM.exe TOOLCHAIN_PREFIX FOLDER
#
# The DLLs are those the program and its Qt plug-ins import, followed from
# import table to import table, taken from the toolchain's bin/ (Qt, the
# MinGW runtime); Windows' own DLLs (packaging/windows/system-dlls.txt) stay
# out. SDL2.dll is loaded by name at run time, so no import table shows it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
program=$1 prefix=$2 folder=$3
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
strip=${STRIP:-x86_64-w64-mingw32-strip}
windows=$top/packaging/windows

rm -rf "$folder"
mkdir -p "$folder"/{plugins/platforms,sounds,translations,saves}
cp "$program" "$folder/"
cp "$prefix/bin/SDL2.dll" "$folder/"
cp "$prefix/plugins/platforms/qwindows.dll" "$folder/plugins/platforms/"
# The native look for buttons and menus, when Qt was built with it.
if [[ -f $prefix/plugins/styles/qwindowsvistastyle.dll ]]; then
  mkdir -p "$folder/plugins/styles"
  cp "$prefix/plugins/styles/qwindowsvistastyle.dll" "$folder/plugins/styles/"
fi
cp "$windows/qt.conf" "$folder/"
cp "$top"/assets/sounds/*.wav "$folder/sounds/"
cp "$prefix"/translations/qtbase_*.qm "$folder/translations/"

declare -A system=()
while read -r name; do
  system[${name,,}]=1
done < <(grep -v '^#' "$windows/system-dlls.txt" | grep -v '^$')

imports_of() { "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: *//p' | tr -d '\r'; }

declare -A seen=()
mapfile -t queue < <(find "$folder" -iname '*.exe' -o -iname '*.dll')
while ((${#queue[@]})); do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r dll; do
    key=${dll,,}
    [[ -n ${seen[$key]:-} || -n ${system[$key]:-} ]] && continue
    seen[$key]=1
    [[ -e $folder/$dll ]] && continue
    found=$(find "$prefix/bin" -maxdepth 1 -iname "$dll" | head -1)
    if [[ -z $found ]]; then
      echo "stage.sh: ${file#"$folder"/} imports $dll, which is neither in $prefix/bin" \
           "nor a Windows DLL of $windows/system-dlls.txt" >&2
      exit 1
    fi
    cp "$found" "$folder/"
    queue+=("$folder/$(basename "$found")")
  done < <(imports_of "$file")
done

# Symbol tables are of no use to a player and make up much of the size.
find "$folder" \( -iname '*.exe' -o -iname '*.dll' \) -exec "$strip" --strip-unneeded {} +
