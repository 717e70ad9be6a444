#!/usr/bin/env bash
# package_contents.sh fails, naming the fault, on copies of the portable zip
# broken in the ways a packaging mistake would break it:
#
#   package_faults.sh PACKAGE_FOLDER VERSION
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
package=${1:?package folder} version=${2:?version}
name=Veltrix-$version-windows-x64.zip
if [[ ! -f $package/$name ]]; then
  echo "FAIL: no $package/$name; make it first with: bash tools/windows/package.sh" >&2
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The change to the unzipped package | what the check must say
cases=(
  "rm Veltrix/Qt6Core.dll                                  | veltrix.exe imports Qt6Core.dll, which is neither"
  "rm Veltrix/SDL2.dll                                     | SDL2.dll is missing"
  "cp Veltrix/veltrix.exe Veltrix/core_tests.exe           | unexpected file core_tests.exe"
  "touch Veltrix/libQt6Core.dll.a                          | unexpected file libQt6Core.dll.a"
  "mkdir Veltrix/include && touch Veltrix/include/SDL.h    | unexpected file include/SDL.h"
  "cp Veltrix/SDL2.dll Veltrix/unused.dll                  | unused.dll is in the package but nothing imports it"
  "rm Veltrix/plugins/platforms/qwindows.dll               | no platforms/qwindows.dll in the plug-in folder"
  "rm Veltrix/translations/qtbase_zh_CN.qm                 | no qtbase_zh_CN.qm in the translations folder"
  "rm Veltrix/sounds/eat.wav                               | sounds/eat.wav is missing"
  "touch Veltrix/saves/old.savl                            | the saves folder is not empty"
  "rmdir Veltrix/saves                                     | the saves folder is missing"
  "mkdir Elsewhere                                         | the zip's top level is not the one folder Veltrix"
)

failed=0
for entry in "${cases[@]}"; do
  change=$(sed 's/[[:space:]]*|.*//' <<<"$entry")
  expected=$(sed 's/^[^|]*|[[:space:]]*//' <<<"$entry")
  work=$scratch/work broken=$scratch/broken
  rm -rf "$work" "$broken"
  mkdir -p "$work" "$broken"
  unzip -q "$package/$name" -d "$work"
  (cd "$work" && eval "$change") || { echo "FAIL: could not make the fault: $change" >&2; failed=1; continue; }
  (cd "$work" && zip -q -0 -r -X "$broken/$name" .)  # stored: only the contents count
  output=$(bash "$here/package_contents.sh" "$broken" "$version" 2>&1)
  status=$?
  if ((status == 0)); then
    echo "FAIL: $change: the check passed" >&2
    failed=1
  elif ! grep -qF -- "$expected" <<<"$output"; then
    echo "FAIL: $change: the check did not say '$expected' but:" >&2
    echo "$output" | sed 's/^/  /' >&2
    failed=1
  fi
done

# Without a zip, the check says how to make one.
output=$(bash "$here/package_contents.sh" "$scratch/none" "$version" 2>&1) && { echo "FAIL: passed without a zip" >&2; failed=1; }
grep -qF "make it first with: bash tools/windows/package.sh" <<<"$output" ||
  { echo "FAIL: without a zip the check said: $output" >&2; failed=1; }

((failed == 0)) && echo "PASS: ${#cases[@]} broken packages and a missing one were caught"
exit "$failed"
