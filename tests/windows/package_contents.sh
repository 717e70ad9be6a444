#!/usr/bin/env bash
# Checks the portable zip that tools/windows/package.sh made:
#
#   package_contents.sh PACKAGE_FOLDER VERSION
#
# Unzipped into a scratch folder, it must hold the program, every DLL that a
# program or DLL of it imports unless Windows has it
# (packaging/windows/system-dlls.txt), and no DLL that nothing loads but
# SDL2.dll; the Qt platform plug-in where qt.conf sends Qt; the sounds, Qt's
# Chinese and an empty saves folder; nothing else (no test programs, import
# libraries or headers). The program carries its icon and the saved games'
# at 16 to 256 pixels, the version and the manifest's settings, and opens
# no console.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
package=${1:?package folder} version=${2:?version}
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
zip_file=$package/Veltrix-$version-windows-x64.zip

if [[ ! -f $zip_file ]]; then
  echo "FAIL: no $zip_file; make it first with: bash tools/windows/package.sh" >&2
  exit 1
fi
for tool in unzip "$objdump" wrestool icotool strings od; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/windows/packages.txt)" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unzip -q "$zip_file" -d "$scratch" || { echo "FAIL: $zip_file does not unzip" >&2; exit 1; }

source "$top/tests/lib/collected-failures.bash"

# One top folder, Veltrix.
tops=$(ls -A "$scratch")
[[ $tops == Veltrix ]] || fail "the zip's top level is not the one folder Veltrix: $(echo $tops)"
root=$scratch/Veltrix

# Nothing but what the game needs.
while read -r path; do
  case $path in
    veltrix.exe | qt.conf | [!/]*.dll | plugins/platforms/qwindows.dll | plugins/styles/qwindowsvistastyle.dll \
    | sounds/[!/]*.wav | translations/qtbase_[!/]*.qm) ;;
    *) fail "unexpected file $path" ;;
  esac
done < <(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
while read -r path; do
  case $path in
    plugins | plugins/platforms | plugins/styles | sounds | translations | saves) ;;
    *) fail "unexpected folder $path" ;;
  esac
done < <(cd "$root" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort)

# What the game looks for at run time.
for path in veltrix.exe SDL2.dll qt.conf sounds/begin.wav sounds/eat.wav sounds/level.wav sounds/over.wav; do
  [[ -f $root/$path ]] || fail "$path is missing"
done
if [[ ! -d $root/saves ]]; then
  fail "the saves folder is missing"
elif [[ -n $(ls -A "$root/saves") ]]; then
  fail "the saves folder is not empty: $(ls -A "$root/saves" | head -3 | paste -sd' ')"
fi
# Qt takes its plug-ins and translations from the folders qt.conf names,
# relative to the program's folder.
qt_path() { sed -n "s/^[[:space:]]*$1[[:space:]]*=[[:space:]]*//p" "$root/qt.conf" | tr -d '\r' | tail -1; }
if [[ -f $root/qt.conf ]]; then
  prefix=$(qt_path Prefix) plugins=$(qt_path Plugins) translations=$(qt_path Translations)
  [[ $prefix == . ]] || fail "qt.conf's Prefix is '$prefix', not the program's folder '.'"
  [[ -f $root/${plugins:-plugins}/platforms/qwindows.dll ]] ||
    fail "no platforms/qwindows.dll in the plug-in folder '${plugins:-plugins}' of qt.conf"
  [[ -f $root/${translations:-translations}/qtbase_zh_CN.qm ]] ||
    fail "no qtbase_zh_CN.qm in the translations folder '${translations:-translations}' of qt.conf"
fi

# Every import is in the package or in Windows; every DLL is loaded.
declare -A system=() shipped=() imported=()
while read -r name; do system[${name,,}]=1; done < <(grep -v '^#' "$top/packaging/windows/system-dlls.txt" | grep -v '^$')
while read -r dll; do shipped[$(basename "${dll,,}")]=1; done < <(find "$root" -maxdepth 1 -iname '*.dll')
while read -r file; do
  name=${file#"$root"/}
  imports=$("$objdump" -p "$file" 2>/dev/null | sed -n 's/^[[:space:]]*DLL Name: *//p' | tr -d '\r')
  [[ -n $imports || $name == SDL2.dll ]] || fail "$name has no import table objdump can read"
  while read -r dll; do
    [[ -n $dll ]] || continue
    imported[${dll,,}]=1
    [[ -n ${shipped[${dll,,}]:-} || -n ${system[${dll,,}]:-} ]] ||
      fail "$name imports $dll, which is neither in the package nor a Windows DLL"
  done <<<"$imports"
done < <(find "$root" -type f \( -iname '*.exe' -o -iname '*.dll' \) | LC_ALL=C sort)
for dll in "${!shipped[@]}"; do
  [[ $dll == sdl2.dll || -n ${imported[$dll]:-} ]] || fail "$dll is in the package but nothing imports it"
done

# The program's resources.
exe=$root/veltrix.exe
if [[ -f $exe ]]; then
  headers=$("$objdump" -p "$exe")
  grep -q '^Subsystem.*(Windows GUI)' <<<"$headers" || fail "veltrix.exe is not a GUI program (it opens a console)"

  # Icon 1 is the program's; icon 2 (index 1, which the installer names for
  # saved games) the file icon. Each is told by its 256-pixel picture, kept
  # as drawn. icotool reads an icon with PNG images in it only from a file
  # it can seek in.
  for icon in "1|icon|the program's icon" "2|saved-game-icon|the saved-game icon"; do
    IFS='|' read -r name stem what <<<"$icon"
    rm -f "$scratch"/icon-*.png
    wrestool -x --type=14 --name="$name" "$exe" >"$scratch/icon.ico" 2>/dev/null
    sizes=$(icotool -l "$scratch/icon.ico" 2>/dev/null |
            sed -n 's/.*--width=\([0-9]*\) --height=\1 .*/\1/p' | sort -n | uniq | paste -sd' ')
    [[ $sizes == "16 24 32 48 64 128 256" ]] || fail "$what's sizes are '$sizes', not 16 24 32 48 64 128 256"
    icotool -x --width=256 -o "$scratch/icon-256.png" "$scratch/icon.ico" 2>/dev/null
    cmp -s "$scratch/icon-256.png" "$top/assets/$stem-256.png" ||
      fail "icon $name of veltrix.exe is not $what (assets/$stem-256.png)"
  done

  wrestool -x --raw --type=16 "$exe" >"$scratch/version" 2>/dev/null
  value() { strings -el -n 1 "$scratch/version" | grep -x -A1 "$1" | sed -n 2p; }
  [[ $(value ProductName) == Veltrix ]] || fail "the version's ProductName is '$(value ProductName)', not Veltrix"
  for key in ProductVersion FileVersion; do
    [[ $(value $key) == "$version" ]] || fail "the version's $key is '$(value $key)', not $version"
  done
  # The numbers Explorer shows: 2.7 is 0x00020007 0x00000000.
  major=${version%%.*} minor=${version#*.}; minor=${minor%%.*}
  fixed=$(od -An -v -t x4 -w4 "$scratch/version" | tr -d ' ' | grep -x -A3 feef04bd | sed -n '3,4p' | paste -sd' ')
  expected=$(printf '%04x%04x 00000000' "$major" "$minor")
  [[ $fixed == "$expected" ]] || fail "the version's file version numbers are '$fixed', not '$expected'"

  manifest=$(wrestool -x --raw --type=24 --name=1 "$exe" 2>/dev/null | tr -d '\r')
  for setting in \
    '<dpiAwareness [^>]*>PerMonitorV2, *PerMonitor</dpiAwareness>' \
    '<dpiAware [^>]*>true/pm</dpiAware>' \
    'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    '<activeCodePage [^>]*>UTF-8</activeCodePage>' \
    '<longPathAware [^>]*>true</longPathAware>'; do
    grep -q -- "$setting" <<<"$manifest" || fail "the manifest lacks $setting"
  done
fi

report_failures "$(basename "$zip_file"): ${#failures[@]} problems"
echo "PASS: $(basename "$zip_file"): $(cd "$root" && find . -type f | wc -l) files, every import found"
