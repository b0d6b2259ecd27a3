#!/usr/bin/env bash
# The opponent's table over all forty tracks and the stunt course, from two test runs: the opponent
# alone (its time to the end of the road and its longest stop), and a race against the autopilot
# (who was first through the finish, when, and how far ahead; the opponent's longest stop in it).
# Usage: scripts/opponent_table.sh [BUILD_DIR]   (a release build is quickest)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tests="${1:-$root/build/release}/tests"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export OFFROAD_SOURCE_DIR="$root"
"$tests/test_content" --gtest_filter='Theme1Ai.TheOpponentDrivesEveryTrackToItsEnd:*/ThemeAi.*' >"$work/alone.txt" &
"$tests/test_app" --gtest_filter='*/Season.*' >"$work/season.txt" &
wait
python3 - "$work/alone.txt" "$work/season.txt" <<'PY'
import re, sys
alone, order = {}, []
for line in open(sys.argv[1]):
    m = re.match(r'\[ (?:track +\d+ \] )?(.+?) *\]? +(\d+) m +opponent +([\d.]+) s.*longest stop ([\d.]+) s', line)
    if m:
        name = m.group(1).strip()
        alone[name] = (int(m.group(2)), float(m.group(3)), float(m.group(4)))
        order.append(name)
race = {}
for line in open(sys.argv[2]):
    m = re.match(r'\[ (.+?) +\] (autopilot won|opponent won|no finish) +after +([\d.]+) s, +([\d.]+) m.*longest stop ([\d.]+) s', line)
    if m:
        race[m.group(1).strip()] = (m.group(2), float(m.group(3)), float(m.group(4)), float(m.group(5)))
print('| # | Track | Length | Opponent alone | Its longest stop | Against the autopilot | Race time | Gap | Opponent\'s longest stop |')
print('|---|---|---|---|---|---|---|---|---|')
wins = {'autopilot won': 0, 'opponent won': 0, 'no finish': 0}
for i, name in enumerate(order, 1):
    length, took, stop = alone[name]
    r = race.get(name)
    if r: wins[r[0]] += 1
    cells = [r[0], f'{r[1]:.1f} s', f'{r[2]:.1f} m', f'{r[3]:.1f} s'] if r else ['not raced', '', '', '']
    print(f'| {i} | {name} | {length} m | {took:.1f} s | {stop:.1f} s | ' + ' | '.join(cells) + ' |')
print(f"\nAutopilot won {wins['autopilot won']}, the opponent {wins['opponent won']}; "
      f"races without a finish: {wins['no finish']}; tracks: {len(order)}; "
      f"longest stop alone: {max(v[2] for v in alone.values()):.1f} s; "
      f"in the races: {max((v[3] for v in race.values()), default=0):.1f} s.")
PY
