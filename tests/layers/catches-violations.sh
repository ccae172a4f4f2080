#!/usr/bin/env bash
# The layer check on a small tree: it must name every include against the
# layers, in every form one can be written, and pass the allowed ones.
# Usage: catches-violations.sh CHECKER WORKDIR
set -uo pipefail
checker=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
tree=$work/tree

add() {  # add FILE LINE...
  local file=$tree/$1
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}

# Allowed.
add engine/core/Log.h '#pragma once' '#include <string>' '#include <SDL.h>' '#include "engine/core/Ref.h"'
add engine/core/Ref.h '#pragma once' '#include "Log.h"' '// #include "host/Commented.h"'
add host/Bridge.h '#pragma once' '#include "engine/core/Log.h"' '#include "host/Other.h"'
add host/Other.h '#pragma once'
add Classes/Game.h '#pragma once' '#include "engine/core/Log.h"' '#include "host/Bridge.h"'
add jni/main.cpp '#include "Game.h"' '#include "host/Bridge.h"' '#include "jni/Hook.h"'
add jni/Hook.h '#pragma once'
add apps/tool/main.cpp '#include "Classes/Game.h"' '#include "jni/Hook.h"' '#include "host/Bridge.h"'
# Against the layers, one of each form.
add engine/nodes/Node.cpp '#include "engine/core/Log.h"' '#include "host/Bridge.h"'
add engine/nodes/Sprite.h '#pragma once' '  #  include <Classes/Game.h>'
add engine/scenes/Scene.cpp '#include "../../jni/Hook.h"'
add engine/Engine.cpp '#include "apps/tool/Missing.h"'
add engine/render/Draw.cpp '#include "Game.h"   // reached through the game include folder'
add host/Desk.cpp '#include "Classes/Game.h"'
add host/Load.h '#pragma once' '#include "jni/Hook.h"'
add host/Sim.cpp '#include "../apps/tool/main.cpp"'

bash "$checker" "$tree" >"$work/out" 2>"$work/err"
status=$?
expected=$(cat <<'LIST'
engine/Engine.cpp:1: includes "apps/tool/Missing.h" (engine/ may not include apps/)
engine/nodes/Node.cpp:2: includes "host/Bridge.h" (engine/ may not include host/)
engine/nodes/Sprite.h:2: includes "Classes/Game.h" (engine/ may not include Classes/)
engine/render/Draw.cpp:1: includes "Game.h" (engine/ may not include Classes/)
engine/scenes/Scene.cpp:1: includes "../../jni/Hook.h" (engine/ may not include jni/)
host/Desk.cpp:1: includes "Classes/Game.h" (host/ may not include Classes/)
host/Load.h:2: includes "jni/Hook.h" (host/ may not include jni/)
host/Sim.cpp:1: includes "../apps/tool/main.cpp" (host/ may not include apps/)
LIST
)
failed=0
if [ "$status" -ne 1 ]; then
  echo "the checker exited with $status on a tree with violations, not 1"
  failed=1
fi
if [ "$(sort "$work/out")" != "$expected" ]; then
  echo "the checker reported:"
  cat "$work/out"
  echo "instead of:"
  echo "$expected"
  failed=1
fi

# The same tree without its violations passes.
grep -lE 'host/Bridge|Classes/Game|jni/Hook|apps/tool|"Game.h"' -r "$tree/engine" "$tree/host" |
  grep -vE 'host/Bridge.h$' | xargs rm -f
bash "$checker" "$tree" >"$work/clean-out" 2>&1
clean=$?
if [ "$clean" -ne 0 ]; then
  echo "the checker failed a tree without violations (status $clean):"
  cat "$work/clean-out"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "check-layers names all 8 violations and passes the allowed includes"
exit "$failed"
