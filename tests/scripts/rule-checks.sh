#!/usr/bin/env bash
# The layer, format and lone-copy checks of the test command fail on a tree that breaks a rule,
# naming the file, and pass on one that keeps them; a listed test folder that is missing or empty
# stops the configure. Usage: rule-checks.sh SOURCE_DIR
set -uo pipefail
src="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0

# expect WANT CHECK TREE TEXT: runs the check on the tree; WANT is pass or fail, and a failure must
# mention TEXT.
expect() {
    local want="$1" check="$2" tree="$3" text="$4" out rc
    out="$(bash "$src/scripts/$check" "$tree" 2>&1)"
    rc=$?
    if [ "$want" = pass ] && [ $rc -ne 0 ]; then
        echo "FAIL: $check should pass on $(basename "$tree"):"; echo "$out"; status=1
    elif [ "$want" = fail ] && { [ $rc -eq 0 ] || ! grep -qF "$text" <<<"$out"; }; then
        echo "FAIL: $check should fail on $(basename "$tree") naming $text, got rc $rc:"
        echo "$out"; status=1
    fi
}

# tree NAME FILE CONTENT [FILE CONTENT]...: a small tree with the root's .clang-format.
tree() {
    local dir="$work/$1"
    shift
    mkdir -p "$dir"
    cp "$src/.clang-format" "$dir/"
    while [ $# -gt 0 ]; do
        mkdir -p "$dir/$(dirname "$1")"
        printf '%s\n' "$2" >"$dir/$1"
        shift 2
    done
    echo "$dir"
}

ok="$(tree ok engine/scene/A.cpp '#include "engine/scene/A.h"' \
    game/flow/B.cpp '#include "engine/scene/World.h"' \
    game/art/D.cpp '#include "engine/graphics/IconCanvas.h"' \
    engine/render/C.cpp '#include <SDL2/SDL.h>' \
    app/main.cpp '#include "engine/render/Renderer.h"' \
    bench/render_frame.cpp '#include <epoxy/gl.h>')"
expect pass check-layers "$ok" ""
expect pass check-format "$ok" ""

expect fail check-layers "$(tree engine-game engine/ui/Bad.cpp '#include "game/flow/Gamemanager.h"')" \
    "engine/ui/Bad.cpp:1"
expect fail check-layers "$(tree engine-driver engine/scene/Bad.h '#include "driver/Runner.h"')" \
    "engine/scene/Bad.h:1"
for header in '<SDL2/SDL.h>' '<epoxy/gl.h>' '<sqlite3.h>' '<DetourCrowd.h>' \
    '"recastnavigation/Recast.h"' '<GL/gl.h>'; do
    expect fail check-layers "$(tree "game-${header//[^a-zA-Z]/}" game/ui/Bad.cpp "#include $header")" \
        "game/ui/Bad.cpp:1"
done
# The game's art paints on the engine's canvas; it never reaches into the renderer.
expect fail check-layers "$(tree art-render game/art/Bad.cpp '#include "engine/render/UiRenderer.h"')" \
    "game/art/Bad.cpp:1"
expect fail check-layers "$(tree engine-art engine/render/Bad.cpp '#include "game/art/GameIcons.h"')" \
    "engine/render/Bad.cpp:1"
expect fail check-layers "$(tree headless-render driver/Bad.cpp '  #  include "engine/render/Renderer.h"')" \
    "driver/Bad.cpp:1"
expect fail check-layers "$(tree test-window tests/game/Bad.cpp '#include <SDL2/SDL.h>')" \
    "tests/game/Bad.cpp:1"
expect fail check-layers "$(tree sim-audio app/sim_main.cpp '#include "engine/audio/AudioOutput.h"')" \
    "app/sim_main.cpp:1"

expect fail check-format "$(tree spaces game/core/Bad.h 'int  x ;')" "game/core/Bad.h"
expect fail check-format "$(tree order tests/Bad.cpp '#include "b.h"
#include "a.h"')" "tests/Bad.cpp"
expect fail check-format "$(tree long bench/Bad.cpp "int f() { return $(printf '1 + %.0s' {1..40})1; }")" \
    "bench/Bad.cpp"

# A tree whose configure reads a folder beside it configures where it lies but not in a lone copy.
lone_presets='{"version": 6, "configurePresets": [{"name": "plain", "binaryDir": "${sourceDir}/build"}]}'
mkdir -p "$work/beside"
echo x >"$work/beside/x"
expect pass check-standalone "$(tree self-contained CMakePresets.json "$lone_presets" \
    CMakeLists.txt 'cmake_minimum_required(VERSION 3.20)
project(t NONE)
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "no source")
endif()')" ""
reads_beside="$(tree reads-beside CMakePresets.json "$lone_presets" \
    CMakeLists.txt 'cmake_minimum_required(VERSION 3.20)
project(t NONE)
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/../beside/x)
  message(FATAL_ERROR "needs the folder beside the tree")
endif()')"
if ! (cd "$reads_beside" && cmake --preset plain >/dev/null 2>&1); then
    echo "FAIL: the tree that reads beside itself should configure where it lies"; status=1
fi
expect fail check-standalone "$reads_beside" "preset plain"

# A test folder listed but missing, or without tests, stops the configure and names the folder.
for case in missing empty; do
    listed="$(tree "listed-$case" CMakeLists.txt "cmake_minimum_required(VERSION 3.20)
project(t NONE)
include($src/cmake/Idleward.cmake)
idleward_test(test_gone tests/gone)")"
    [ "$case" = empty ] && mkdir -p "$listed/tests/gone" && echo x >"$listed/tests/gone/README"
    out="$(cmake -S "$listed" -B "$listed/build" 2>&1)"
    if [ $? -eq 0 ] || ! grep -qF "tests/gone" <<<"$out"; then
        echo "FAIL: the configure should stop on the $case test folder, naming it:"; echo "$out"
        status=1
    fi
done

# The real tree keeps the layer and format rules (the test command runs check-standalone on it).
expect pass check-layers "$src" ""
expect pass check-format "$src" ""
[ $status -eq 0 ] && echo "rule checks: all cases behave"
exit $status
