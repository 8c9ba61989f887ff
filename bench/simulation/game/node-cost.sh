#!/usr/bin/env bash
# Counts, with callgrind, what a node of the tree machine costs in a game day
# of the demo house beside a node of the interpreter's bare loop, in the
# machine's own instructions: the machine's functions (frames, calls and
# returns, the kept readers, the pools) and the primitives' dispatch
# (TryElement and the per-opcode calls it makes), the primitives' own work
# left out. Instructions, not time: the figure does not move with the
# machine's load.
#
#   bash bench/simulation/game/node-cost.sh [build folder]   (build/default)
set -euo pipefail
build=${1:-build/default}
bench=$build/bench/simulation/game/bench_simulation
[ -x "$bench" ] || { echo "node-cost: no $bench; build first" >&2; exit 1; }
command -v valgrind > /dev/null || { echo "node-cost: valgrind is not installed" >&2; exit 1; }
out=$(mktemp -d)
[ -n "${NODE_COST_KEEP:-}" ] && echo "node-cost: callgrind outputs in $out"
trap '[ -n "${NODE_COST_KEEP:-}" ] || rm -rf "$out"' EXIT

run() { # name filter toggle
    valgrind --tool=callgrind --callgrind-out-file="$out/$1.out" --toggle-collect="$3" \
        "$bench" --benchmark_filter="$2" --benchmark_min_time=0.05 > "$out/$1.log" 2>&1
    callgrind_annotate --auto=no --threshold=100 "$out/$1.out" > "$out/$1.self" 2> /dev/null
    callgrind_annotate --tree=calling --inclusive=yes --threshold=100 "$out/$1.out" > "$out/$1.tree" 2> /dev/null
}
run game 'BM_SimulateTicks/tavs:8/frame:0' 'cSimulator::Simulate*'
run loop 'BM_InterpreterLoop' 'TreeTav::Simulate*'

python3 - "$out" << 'PY'
import re, sys
out = sys.argv[1]
machine = re.compile(
    r'^[^:]*:(TreeTav::|StackElem::|TreeStack::|TreeReaderStash::|EFixedPool::|Behavior::GetResFileID|'
    r'Behavior::GetTree|ObjectDataBehaviorTree::|\(anonymous namespace\)::(Unstash|Stash|TakeEntry|FindKept|'
    r'ResizeBlock|FreeBlock|AllocBlock|NewZeroedBlock|StartBlock|BucketOf|ResetStash|RunCount|CopyValues|'
    r'StraightNode)\(|[A-Za-z:]*::TryElement\(|int \(anonymous namespace\)::CallHandler<)')

def figure(name):
    total = 0
    for line in open(f'{out}/{name}.self'):
        m = re.match(r'\s*([\d,]+)\s+\([^)]*\)\s+(\S.*)$', line)
        if m and not m.group(2).startswith('=>') and 'PROGRAM TOTALS' not in m.group(2) \
                and machine.search(m.group(2).strip()):
            total += int(m.group(1).replace(',', ''))
    nodes = 0
    for block in open(f'{out}/{name}.tree').read().split('\n\n'):
        lines = block.strip().split('\n')
        head = [l for l in lines if '*  ' in l]
        if not head or not re.search(r'TreeTav\.(cpp|h):TreeTav::(Simulate|DoNodeAction|RunCheckTree)\(', head[0]):
            continue
        for l in lines:
            # A node: a primitive through TryElement, or a tree call.
            if '>   ' in l and (re.search(r'::TryElement\(', l) or
                                ('DoNodeAction' in head[0] and 'TreeTav::DoTreeCall' in l)):
                m = re.search(r'\(([\d,]+)x\)', l)
                if m:
                    nodes += int(m.group(1).replace(',', ''))
    return total, nodes

game, loop = figure('game'), figure('loop')
g, l = game[0] / game[1], loop[0] / loop[1]
print(f'game: {game[0]:,} instructions over {game[1]:,} nodes: {g:.1f} a node')
print(f'loop: {loop[0]:,} instructions over {loop[1]:,} nodes: {l:.1f} a node')
print(f'a node of the game costs {g / l:.2f} times a node of the loop')
PY
