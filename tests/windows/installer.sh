#!/usr/bin/env bash
# Installs and uninstalls the game with its installer under Wine, silently,
# in a Wine prefix of its own, once for the player alone and once for every
# user:
#
#   installer.sh PACKAGE_FOLDER VERSION
#
# Installed must be the portable zip's files but the saves folder, the
# uninstaller and its mark; a Start-menu shortcut that starts in the install
# folder; the "Apps & features" entry under HKCU or HKLM. Uninstalled, only
# the player's saved games are left.
set -uo pipefail
source "$(dirname "$0")/installer-wine.sh"

# mode switch | registry root | shortcut folder (a known-folder variable)
modes=(
  "         | HKCU | %APPDATA%\\Microsoft\\Windows\\Start Menu\\Programs"
  "/ALLUSERS | HKLM | %ProgramData%\\Microsoft\\Windows\\Start Menu\\Programs"
)
for entry in "${modes[@]}"; do
  IFS='|' read -r switch root menu <<<"$entry"
  switch=$(trim "$switch") root=$(trim "$root") menu=$(trim "$menu")
  what="install /S${switch:+ $switch}"
  wine_run "$setup" /S $switch
  status=$?
  wine_settle
  ((status == 0)) || fail "$what: the installer ended with $status"

  folder=$(reg_value "$root" InstallLocation)
  if [[ -z $folder ]]; then
    fail "$what: no InstallLocation under $root\\$key"
    continue
  fi
  unix_folder=$(unix_path "$folder")
  installed=$(cd "$unix_folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  [[ $installed == "$expected" ]] ||
    fail "$what: the files in $folder differ from the zip's: $(diff <(echo "$expected") <(echo "$installed") | grep '^[<>]' | paste -sd' ')"
  [[ ! -e $unix_folder/saves ]] || fail "$what: a saves folder was installed"

  [[ $(reg_value "$root" DisplayName) == Veltrix ]] || fail "$what: DisplayName is '$(reg_value "$root" DisplayName)'"
  [[ $(reg_value "$root" DisplayVersion) == "$version" ]] || fail "$what: DisplayVersion is '$(reg_value "$root" DisplayVersion)'"
  [[ $(reg_value "$root" DisplayIcon) == "$folder\\veltrix.exe"* ]] || fail "$what: DisplayIcon is '$(reg_value "$root" DisplayIcon)'"
  [[ -n $(reg_value "$root" Publisher) ]] || fail "$what: no Publisher"
  [[ $(reg_value "$root" NoModify) == 0x1 && $(reg_value "$root" NoRepair) == 0x1 ]] || fail "$what: NoModify or NoRepair is not 1"
  size=$(reg_value "$root" EstimatedSize)
  (( ${size:-0} > 1000 )) || fail "$what: EstimatedSize is '$size' KB"
  uninstall=$(reg_value "$root" UninstallString)
  quiet=$(reg_value "$root" QuietUninstallString)
  [[ $uninstall == "\"$folder\\uninstall.exe\""* ]] || fail "$what: UninstallString is '$uninstall'"
  [[ $quiet == "$uninstall /S" ]] || fail "$what: QuietUninstallString is '$quiet'"

  shortcut=$(unix_path "$(expand "$menu")")/Veltrix.lnk
  if [[ ! -f $shortcut ]]; then
    fail "$what: no Start-menu shortcut $shortcut"
  else
    # It starts in the install folder, where the sounds are: the one string
    # of the shortcut that ends in that folder (UTF-16) is its working folder.
    { strings -a "$shortcut"; strings -a -el "$shortcut"; } | F=$folder awk 'BEGIN { f = ENVIRON["F"] }
      substr($0, length($0) - length(f) + 1) == f { found = 1 } END { exit !found }' ||
      fail "$what: the shortcut does not start in $folder"
  fi

  # The player's saved games, beside the program and in the data folder.
  mkdir -p "$unix_folder/saves" && echo 1 >"$unix_folder/saves/mine.savl"
  data=$(unix_path "$(expand '%APPDATA%\Veltrix\saves')")
  mkdir -p "$data" && echo 1 >"$data/mine.savl"

  # Uninstalled as "Apps & features" does it without asking.
  quiet_uninstall "$root"
  left=$(cd "$unix_folder" 2>/dev/null && find . | LC_ALL=C sort | paste -sd' ')
  [[ $left == ". ./saves ./saves/mine.savl" ]] || fail "${what/install/uninstall}: $folder holds '${left:-nothing}', not only the saved game"
  [[ -f $data/mine.savl ]] || fail "${what/install/uninstall}: removed $data/mine.savl"
  [[ ! -e $shortcut ]] || fail "${what/install/uninstall}: left the shortcut"
  [[ -z $(reg_value "$root" DisplayName) ]] || fail "${what/install/uninstall}: left $root\\$key"
  rm -rf "$unix_folder" "$data"
done

report_failures
echo "PASS: installed and uninstalled for one user and for all"
