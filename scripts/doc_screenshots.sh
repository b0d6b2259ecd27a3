#!/usr/bin/env bash
# The README's single screenshots (intro, race, results, loading, loader, garage screens, demo crate,
# adverts, a broken prop), rendered offscreen at 1280x720 at the High tier.
# Usage: scripts/doc_screenshots.sh OUTDIR [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:?outdir}" && cd "$1" && pwd)"
bin="${2:-$root/build/release}/app/offroad"
work="$(mktemp -d)"
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

# One run: SCENE, extra settings rows (",('key','type',value)..."), SCRIPT lines, SECONDS, then options.
shoot() {
  local scene="$1" rows="$2" script="$3" seconds="$4" dir
  shift 4
  dir="$(mktemp -d -p "$work")"
  sqlite3 "$dir/settings.db" "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT, value);
    INSERT OR REPLACE INTO settings VALUES('Quality','int',2),('BenchmarkTier','int',2),('NewComer','int',1)$rows;"
  printf '%s\n' "$script" > "$dir/script.txt"
  "$bin" --headless --scene "$scene" --fixed-frame 0.0166 --data-dir "$dir" --screenshot-dir "$out" \
    --script "$dir/script.txt" --max-seconds "$seconds" "$@" >/dev/null 2>&1 &
}

track1=",('CurLevel','int',0)"
# A returning player: a name, a driver, coins, four levels open, today's reward already claimed.
player=",('nickname','string','Ada'),('avatar','int',3),('totalCoins','int',49750),('Theme0FLevel','int',3)"
claimed=",('LastReward','int',1),('LastRewardTime','string','$(date -u +%Y-%m-%dT%H:%M:%S.0000000Z)')"

# The first track under the autopilot: the intro's first shot, its monster truck show, the race, the won results, then the
# rewarded advert the x2 button plays.
shoot "1 to 10 levels" "$track1" "1.5 screenshot intro-track1.png
4.5 screenshot intro-monster-truck.png
24 screenshot race-track1.png
54 screenshot results-win.png
54.5 tap DoubleRewardBtn
56 screenshot advert-rewarded.png
57 quit" 58 --autopilot
shoot "1 to 10 levels" "$track1" "27 screenshot race-controls.png
27.5 quit" 28 --autopilot
shoot "1 to 10 levels" ",('CurLevel','int',4)" "12 screenshot intro-track5.png
26 screenshot race-track5.png
27 quit" 28 --autopilot
# Driven by hand, a little to the left from the start, through the crate beside the first coins.
shoot "1 to 10 levels" "$track1" "0.5 tap SkipIntroBtn
0.6 axis Vertical 1
0.6 axis Horizontal -0.12
8.6 screenshot prop-broken.png
9 quit" 10

shoot "0Loading" "" "2.5 screenshot loader.png
3 quit" 4
# The first-run demo: the crate pushed in by swipes, then blown open.
shoot "DemoScene" "" "$(for t in 11 12 13 14 15 16 17 18; do echo "$t swipe 1300 600 700 600 0.3"; done)
24 tap TapToOpenBtnListener
24.5 screenshot demo-crate.png
25 quit" 26

# From the garage to the first track, without the interstitial that would cover the bar.
shoot "1Garage" "$player$claimed" "1 tap OpenMapSelection
2 tap OnThemeSelection0
3 tap OnPlay0
5.2 screenshot loading-bar.png
5.5 quit" 6 --ads off
shoot "1Garage" "$player$claimed" "3 screenshot garage-main-menu.png
3.5 quit" 4
shoot "1Garage" "$player" "3 screenshot garage-daily-reward.png
3.5 quit" 4
shoot "1Garage" "$player$claimed" "1 tap OpenLevelSelection
3 screenshot garage-levels.png
3.5 quit" 4
shoot "1Garage" "$player$claimed" "1 tap OpenSettings
3 screenshot garage-settings.png
3.5 quit" 4
shoot "1Garage" "$player$claimed" "1 tap OpenProfilePanel
3 screenshot garage-profile.png
3.5 quit" 4
shoot "1Garage" "$player$claimed" "1 tap OpenTruckSelection
2 tap NextTruck4
4 screenshot garage-trucks.png
4.5 quit" 5

# The house banner needs the maker's list: serve one of our own on loopback, with a banner and a
# full-page picture drawn here.
site="$work/site"
list="$site/admin_dashboard/admin/api/get_android_games/offroad-monster-trucks"
mkdir -p "$list"
python3 - "$site" <<'EOF'
import struct, sys, zlib

def png(path, w, h, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))

def banner(x, y):  # blue to red with a checker, a gold rule at top and bottom
    if y < 4 or y >= 76: return (250, 200, 40)
    t = x / 319
    shade = 0.85 if ((x // 20) + (y // 20)) % 2 else 1.0
    return tuple(int(c * shade) for c in (40 + 200 * t, 50 + 30 * t, 200 - 150 * t))

def feature(x, y):  # a dusk sky over dunes
    dune = 220 + 30 * ((x * 7 % 640) / 640)
    if y > dune: return (120, 80, 40)
    t = y / 360
    return (int(30 + 200 * t), int(40 + 90 * t), int(110 - 40 * t))

site = sys.argv[1]
png(site + "/banner.png", 320, 80, banner)
png(site + "/feature.png", 640, 360, feature)
EOF
python3 - "$site" "$work/port" <<'EOF' &
import functools, http.server, sys
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=sys.argv[1]))
open(sys.argv[2], "w").write(str(httpd.server_address[1]))
httpd.serve_forever()
EOF
server=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
host="http://127.0.0.1:$(cat "$work/port")"
printf '{"response":"ok","games":[{"game_name":"Dune Dash","google_link":"https://play.example/dune","logo_landscape":"%s/banner.png","feature_landscape":"%s/feature.png"}]}' \
  "$host" "$host" > "$list/play-store"
shoot "1Garage" "$player$claimed" "5 screenshot garage-house-banner.png
5.5 quit" 6 --ads-host "$host"

wait $(jobs -p | grep -vx "$server")
ls "$out"
