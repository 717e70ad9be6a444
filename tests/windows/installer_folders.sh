#!/usr/bin/env bash
# Installs silently with /D into folders of every kind, under Wine in a Wine
# prefix of its own, and uninstalls again:
#
#   installer_folders.sh PACKAGE_FOLDER VERSION
#
# A folder holding another program's files (an uninstall.exe, Qt's DLL and
# qt.conf, a file of its own) keeps them all, byte for byte, through the
# install and the uninstall, and the game goes into a Veltrix folder inside
# it. A folder missing, empty, or of an earlier install of the game, however
# that one is told, is installed into as it is.
set -uo pipefail
source "$(dirname "$0")/installer-wine.sh"

# C:\A\B as the host sees it.
host_path() { local path=${1#C:\\}; echo "$WINEPREFIX/drive_c/${path//\\//}"; }

# Another program's files, kept aside to compare with.
others=$scratch/others
mkdir -p "$others"
{ printf 'MZ'; head -c 3000 /dev/urandom; } >"$others/uninstall.exe"
{ printf 'MZ'; head -c 5000 /dev/urandom; } >"$others/Qt6Core.dll"
printf '[Paths]\r\nPrefix = C:/Tools/Qt\r\n' >"$others/qt.conf"
printf 'not the game'\''s\r\n' >"$others/readme.txt"

# what | the folder before | /D= | the folder installed into
cases=(
  "another program's folder         | others                       | C:\\Tools          | C:\\Tools\\Veltrix"
  "another program's Veltrix folder | others                       | C:\\Old\\Veltrix   | C:\\Old\\Veltrix\\Veltrix"
  "an empty folder                  | empty                        | C:\\Empty          | C:\\Empty"
  "the README's example             | missing                      | C:\\Games\\Veltrix | C:\\Games\\Veltrix"
  "an earlier install               | installed                    | C:\\Games\\Veltrix | C:\\Games\\Veltrix"
  "an earlier install, no entry     | installed, entry gone        | C:\\Play           | C:\\Play"
  "an earlier install, no mark      | installed, mark gone         | C:\\Play           | C:\\Play"
  "an install for all, no mark      | installed for all, mark gone | C:\\Play           | C:\\Play"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r what before given into <<<"$entry"
  what=$(trim "$what") before=$(trim "$before") given=$(trim "$given") into=$(trim "$into")
  dir=$(host_path "$given") target=$(host_path "$into")
  case $before in
    others) mkdir -p "$dir" && cp -p "$others"/* "$dir"/ ;;
    empty) mkdir -p "$dir" ;;
    installed*)
      root=HKCU switch=
      [[ $before != *for\ all* ]] || root=HKLM switch=/ALLUSERS
      wine_run "$setup" /S $switch "/D=$given"
      wine_settle
      [[ $(reg_value $root InstallLocation) == "$given" ]] ||
        fail "$what: the first install went into '$(reg_value $root InstallLocation)', not $given"
      case $before in
        *entry\ gone) wine_run reg delete "$root\\$key" /f >/dev/null 2>&1 ;;
        *mark\ gone) rm -f "$dir/veltrix-install.ini" ;;
      esac
      ;;
  esac

  wine_run "$setup" /S "/D=$given"
  status=$?
  wine_settle
  ((status == 0)) || fail "$what: the installer ended with $status"
  folder=$(reg_value HKCU InstallLocation)
  [[ $folder == "$into" ]] || fail "$what: installed into '$folder', not $into"
  installed=$(cd "$target" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  [[ $installed == "$expected" ]] ||
    fail "$what: the files in $into differ from the zip's: $(diff <(echo "$expected") <(echo "$installed") | grep '^[<>]' | paste -sd' ')"
  if [[ $before == others ]]; then
    changed=$(diff -r -x Veltrix "$others" "$dir" 2>&1 | paste -sd' ')
    [[ -z $changed ]] || fail "$what: the install changed $given: $changed"
  fi

  quiet_uninstall HKCU || fail "$what: no QuietUninstallString"
  [[ -z $(reg_value HKCU DisplayName) ]] || fail "$what: the uninstall left HKCU\\$key"
  if [[ $before == others ]]; then
    changed=$(diff -r "$others" "$dir" 2>&1 | paste -sd' ')
    [[ -z $changed ]] || fail "$what: the uninstall changed $given: $changed"
  elif [[ -e $target ]]; then
    fail "$what: the uninstall left $into: $(cd "$target" && find . -mindepth 1 | paste -sd' ')"
  fi
  rm -rf "$dir" "$target"
  for root in HKCU HKLM; do wine_run reg delete "$root\\$key" /f >/dev/null 2>&1; done
done

report_failures
echo "PASS: other programs' files kept; missing, empty and the game's own folders installed into"
