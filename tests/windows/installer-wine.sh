# Sourced by the installer's tests, with their arguments PACKAGE_FOLDER
# VERSION: the two packages, a Wine prefix of the test's own (gone at exit),
# the files an install must hold, and ways to ask Wine.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
package=${1:?package folder} version=${2:?version}
setup=$package/Veltrix-$version-setup-x64.exe
zip_file=$package/Veltrix-$version-windows-x64.zip
for file in "$setup" "$zip_file"; do
  [[ -f $file ]] || { echo "FAIL: no $file; make it first with: bash tools/windows/package.sh" >&2; exit 1; }
done

scratch=$(mktemp -d)
export WINEPREFIX=$scratch/wine
cleanup() { WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null; rm -rf "$scratch"; }
trap cleanup EXIT
wine_run() { WINE_RUN_LIMIT=120 bash "$top/tools/windows/wine-run.sh" "$@"; }
source "$top/tests/lib/wine-test.bash"
source "$top/tests/lib/collected-failures.bash"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Veltrix'
reg_value() { wine_run reg query "$1\\$key" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z]* *//p"; }
# Uninstalls as "Apps & features" does it without asking: ROOT's quiet command.
quiet_uninstall() {
  local quiet program arguments
  quiet=$(reg_value "$1" QuietUninstallString)
  [[ -n $quiet ]] || return 1
  program=$(sed 's/^"\([^"]*\)".*/\1/' <<<"$quiet") arguments=$(sed 's/^"[^"]*" *//' <<<"$quiet")
  wine_run "$(unix_path "$program")" $arguments
  wine_settle
}

trim() { sed 's/^[[:space:]]*//; s/[[:space:]]*$//' <<<"$1"; }

# An install holds the zip's files, the uninstaller and the mark the
# installer leaves beside it.
unzip -q "$zip_file" -d "$scratch/zip"
expected=$( (cd "$scratch/zip/Veltrix" && find . -type f | sed 's|^\./||'; echo uninstall.exe; echo veltrix-install.ini) | LC_ALL=C sort)
