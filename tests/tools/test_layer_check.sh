#!/usr/bin/env bash
# Checks cmake/LayerCheck.cmake's include check on a scratch copy of the
# layer folders: the tree as it is passes, and each way a lower layer could
# reach an upper layer's header fails the check and names the file.
set -u
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
check_script="$source_dir/cmake/LayerCheck.cmake"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fresh_copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  for folder in toolkit vtkitk volume views markups app; do
    cp -r "$source_dir/$folder" "$scratch/tree/"
  done
}

run_check() {
  cmake -DOMBRELIS_SOURCE_DIR="$scratch/tree" -P "$check_script" 2>&1
}

fresh_copy
if output=$(run_check); then
  echo "ok   the tree as it is passes"
else
  echo "FAIL the tree as it is fails the check:"
  echo "$output" | sed 's/^/    /'
  failures=$((failures + 1))
fi

# name | file (made if missing) | include line written into it
while IFS='|' read -r name file line; do
  fresh_copy
  mkdir -p "$(dirname "$scratch/tree/$file")"
  printf '%s\n' "$line" >>"$scratch/tree/$file"
  if output=$(run_check); then
    echo "FAIL $name: the check passed"
    failures=$((failures + 1))
  elif ! grep -qF "$file includes" <<<"$output"; then
    echo "FAIL $name: the check failed without naming $file:"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done <<'CASES'
toolkit source quoting an app header|toolkit/Fle_Box.cpp|#include "fvkMainWindow.h"
toolkit source naming a header in angle brackets|toolkit/Fle_Box.cpp|#include <fvkVolume.h>
header with a folder before its name|vtkitk/vtkFlRenderWindowInteractor.h|#include "views/fvkSliceViews.h"
template body in a .hxx file|volume/model/fvkOwningList.hxx|#include "fvkMainWindow.h"
source in a new sub-folder|views/overlays/Overlay.cpp|#include "fvkMarkupHost.h"
header of an upper layer's sub-folder|toolkit/Fle_Box.h|#include "fvkDicomLoader.h"
volume reaching into the views|volume/model/fvkVolume.cpp|#include "fvkSliceViews.h"
markups reaching into the application|markups/fvkMarkupText.cpp|#include "fvkMainWindow.h"
CASES

exit $((failures > 0))
