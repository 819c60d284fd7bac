#!/usr/bin/env python3
"""Crash-safe saves, measured: kill -9 the real game at random moments and check its record.

Runs the release `glasspin` headless with the autoplay bot on one data folder, kills it with
SIGKILL after a random real-time delay, reads the record the kill left behind, and starts the
next run on the same folder. Each run varies the bot (plain, daily challenge, boosters), the
simulated ads (on, off) and the seed. Before one run in ten the player "comes back the next day":
the record's last opening time is moved back a day (in its own SQLite transaction, while no game
runs), so the day's bonus, spin wheel, card pick, daily challenge and climb entries come round
again and their claims are killed too, not only on the first day.

After every kill the record must hold:
  - the database opens: a copy of it (with its -wal, as the kill left them) passes SQLite's
    integrity check, "GameData" is readable JSON, so is "Battle_Pass_Save" when present; the game
    never had to move the file aside ("glasspin.db.broken-*") or keep an unreadable record
    ("GameData_unreadable_*"); a record that existed never disappears;
  - the level never goes back: levelIndex is never below the one before the run;
  - coins and boosters never go negative;
  - coins never jump by an unearned reward. Every coin credit of the game goes through one
    change method that writes a "coins_earn" analytics line (flushed line by line, on the main
    thread, before the save that carries the credit is even queued) once the analytics service is
    ready; before that the event is dropped by design, and the only credits made that early are
    the rewards a killed run left owed, which the record lists ("bonusRewardsOwed",
    "levelChestOwed", the pass's "owedRewards", ...). So the coins a run adds are bounded by
        new coins - old coins <= the run's "coins_earn" values + the coins owed in the old record,
    each term capped by the largest single reward the game can pay (R_MAX below); a credit above
    R_MAX is a corrupt amount, not a reward, and is a fault of its own.

The largest single reward: the built-in tables pay at most 1000 coins at once (the spin wheel's
free "Spin again", top segment; game/home/spin_wheel.cpp), above the win popup's 10 coins times
its x5 band (50), the daily bonus (250), the card pick (20), the daily challenge's track (500) and
the climb's first chest (300) (game/core/authored_game_config.cpp, game/core/reward_configs.hpp).
The remote tables in content/remote_config.json (level chests, ladder, collection, pass rows and
the pass bank's cap) are read here and raise R_MAX if any of them pays more.

    bench/kill9.py [kills]            # after: cmake --preset release && cmake --build --preset release
    bench/kill9.py 20                 # a quick check
    bench/kill9.py 1000 --data-dir DIR --keep

Exit status 0 when every kill left a sound record, 1 otherwise.
"""
import argparse
import datetime
import glob
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The built-in rewards, in coins (see the docstring for where each is defined).
BUILT_IN_REWARDS = {"spin again, top segment": 1000, "spin by ad, top segment": 250, "daily bonus gift": 250,
                    "daily challenge track": 500, "climb chest": 300, "win x5": 50, "card pick": 20}
BOOSTER_FIELDS = ["extraHoleAmount", "breakGlassAmount", "dualBoxAmount", "freezeTimeAmount", "magnetAmount"]
# LCRewardType / WSLRewardType / SCRewardType "Coin" is 0; the pass's coin item is 5.
COIN_TYPE = 0
PASS_COIN_ITEM = 5


def largest_single_reward(content_dir):
    """R_MAX: the largest coin amount one credit of the game can carry."""
    best = dict(BUILT_IN_REWARDS)
    path = os.path.join(content_dir, "remote_config.json")
    try:
        with open(path) as f:
            remote = json.load(f)
    except (OSError, ValueError):
        remote = {}
    coins = []
    for s in remote.get("LevelChest_Reward", {}).get("sets", []):
        coins += [r["amount"] for r in s.get("rewards", []) if r.get("type") == COIN_TYPE]
    best["level chest"] = max(coins, default=0)
    coins = []
    for v in remote.get("WinStreak_Reward", {}).get("rewardSetByWinAmount", {}).get("values", []):
        coins += [r["amount"] for r in v.get("rewards", []) if r.get("type") == COIN_TYPE]
    best["ladder chest"] = max(coins, default=0)
    best["collection milestone"] = max(
        (r["RewardAmount"] for r in remote.get("Screw_Collection_Config", {}).get("RewardConfigs", [])
         if r.get("RewardType") == COIN_TYPE), default=0)
    prize = remote.get("battle_pass_prize_data", {})
    coins = []
    for tier in prize.get("listBattlePassModel", []):
        for item in tier.get("listFreeItem", []) + tier.get("listVipItem", []):
            if item.get("bonusItemTypes") == PASS_COIN_ITEM:
                coins.append(int(item.get("itemValue1", 0)))
    best["pass row"] = max(coins, default=0)
    best["pass bank"] = int(prize.get("battlePassBankModel", {}).get("maxValue", 0))
    name = max(best, key=best.get)
    return best[name], name


# The lists of rewards taken and not yet credited, in the player record and the pass record.
OWED_LISTS = ["bonusRewardsOwed", "levelChestOwed", "dcRewardOwed", "climbChestOwed", "wslChestOwed"]


def owed_coins(rec, r_max):
    """The coins the record says are due: taken rewards that a killed run had not credited."""
    total = 0
    game = rec.game or {}
    for key in OWED_LISTS:
        total += sum(min(int(r.get("amount", 0)), r_max) for r in game.get(key, []) if r.get("type") == COIN_TYPE)
    total += sum(min(int(r.get("RewardAmount", 0)), r_max) for r in game.get("scRewardOwed", [])
                 if r.get("RewardType") == COIN_TYPE)
    total += sum(min(int(r.get("itemValue1", 0)), r_max) for r in (rec.pass_record or {}).get("owedRewards", [])
                 if r.get("bonusItemTypes") == PASS_COIN_ITEM)
    return total


class Record:
    def __init__(self):
        self.exists = False
        self.game = None
        self.pass_record = None
        self.unreadable_keys = []
        self.faults = []


def read_record(data_dir, scratch):
    """The record as the kill left it, read from a copy so the game itself recovers the original."""
    rec = Record()
    db = os.path.join(data_dir, "glasspin.db")
    if not os.path.exists(db):
        return rec
    copy = os.path.join(scratch, "check.db")
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(copy + suffix):
            os.remove(copy + suffix)
    shutil.copyfile(db, copy)
    if os.path.exists(db + "-wal"):
        shutil.copyfile(db + "-wal", copy + "-wal")
    try:
        con = sqlite3.connect(copy)
        try:
            check = con.execute("PRAGMA integrity_check").fetchall()
            if check != [("ok",)]:
                rec.faults.append("integrity check: %s" % check[:3])
            tables = [r[0] for r in con.execute("SELECT name FROM sqlite_master WHERE type='table'")]
            if tables and "prefs" not in tables:
                rec.faults.append("no prefs table: %s" % tables)
            rows = dict(con.execute("SELECT key, value FROM prefs").fetchall()) if "prefs" in tables else {}
        finally:
            con.close()
    except sqlite3.Error as e:
        rec.faults.append("database does not open: %s" % e)
        return rec
    rec.unreadable_keys = [k for k in rows if k.startswith("GameData_unreadable_")]
    for key in ("GameData", "Battle_Pass_Save"):
        if key not in rows:
            continue
        try:
            value = json.loads(rows[key])
            if not isinstance(value, dict):
                raise ValueError("not an object")
        except (TypeError, ValueError) as e:
            rec.faults.append("%s is not readable JSON: %s" % (key, e))
            continue
        if key == "GameData":
            rec.exists = True
            rec.game = value
        else:
            rec.pass_record = value
    return rec


def run_earnings(data_dir):
    """The coin credits this run reported, then its analytics files are cleared for the next."""
    earns = []
    for path in (os.path.join(data_dir, "analytics.jsonl.1"), os.path.join(data_dir, "analytics.jsonl")):
        if not os.path.exists(path):
            continue
        with open(path, "rb") as f:
            for raw in f:
                try:
                    line = json.loads(raw)
                except ValueError:
                    continue  # the line the kill cut short
                if line.get("type") == "event" and line.get("name") == "coins_earn":
                    p = line.get("params", {})
                    earns.append((int(p.get("value", 0)), p.get("source", "?")))
        os.remove(path)
    return earns


def come_back_next_day(data_dir):
    """Moves the stored record's last opening a day back: the next start is a new day."""
    con = sqlite3.connect(os.path.join(data_dir, "glasspin.db"))
    try:
        with con:
            row = con.execute("SELECT value FROM prefs WHERE key = 'GameData'").fetchone()
            if not row:
                return False
            game = json.loads(row[0])
            text = game.get("lastAppOpenTime", "")
            when = datetime.datetime.strptime(text[:19], "%Y-%m-%dT%H:%M:%S") - datetime.timedelta(days=1)
            game["lastAppOpenTime"] = when.strftime("%Y-%m-%dT%H:%M:%S") + text[19:]
            con.execute("UPDATE prefs SET value = ? WHERE key = 'GameData'",
                        (json.dumps(game, separators=(",", ":")),))
        return True
    except (sqlite3.Error, ValueError):
        return False
    finally:
        con.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("kills", nargs="?", type=int, default=1000, help="kills to make (default 1000)")
    ap.add_argument("--game", default=os.path.join(ROOT, "build/release/app/glasspin"))
    ap.add_argument("--data-dir", help="the one data folder (default: a new temporary one)")
    ap.add_argument("--keep", action="store_true", help="keep the data folder")
    ap.add_argument("--max-delay", type=float, default=3.0, help="longest run before its kill, real seconds")
    ap.add_argument("--seed", type=int, default=None, help="seed of the kill moments and run choices")
    args = ap.parse_args()
    if not os.access(args.game, os.X_OK):
        sys.exit("build the release preset first: cmake --preset release && cmake --build --preset release")

    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    r_max, r_max_name = largest_single_reward(os.path.join(ROOT, "content"))
    scratch = tempfile.mkdtemp(prefix="glasspin-kill9-")
    data_dir = args.data_dir or os.path.join(scratch, "data")
    os.makedirs(data_dir, exist_ok=True)
    modes = [["--autoplay"], ["--autoplay-daily"], ["--autoplay", "--autoplay-boosters"],
             ["--autoplay", "--autoplay-daily", "--autoplay-boosters"]]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")

    print("kill -9 of %s, %d times, data folder %s, seed %d" % (os.path.relpath(args.game, ROOT), args.kills,
                                                             data_dir, seed))
    print("largest single reward R_MAX = %d coins (%s)" % (r_max, r_max_name))
    prev = Record()
    stats = dict(corrupt=0, level_back=0, negative=0, unearned=0, over_max=0, early_exit=0, new_days=0,
                 no_record=0)
    max_level = 0
    earned_total = 0
    sources = {}
    started = time.monotonic()
    run_seconds = 0.0
    faults_shown = 0
    seen_broken = set()
    for k in range(1, args.kills + 1):
        mode = rng.choice(modes)
        cmd = [args.game, "--headless", *mode, "--seconds", "10000000", "--data-dir", data_dir,
               "--seed", str(rng.randrange(1 << 31)), "--ads", rng.choice(["on", "off"]),
               # No outside time page: the trusted clock is the local one, at once.
               "--time-url", "http://127.0.0.1:9/"]
        delay = rng.uniform(0.0, args.max_delay)
        t0 = time.monotonic()
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        try:
            proc.wait(timeout=delay)
            stats["early_exit"] += 1  # ended by itself: its record is checked all the same
        except subprocess.TimeoutExpired:
            pass
        finally:
            # Also when the bench itself is stopped: no game is left running on the folder.
            if proc.poll() is None:
                proc.send_signal(signal.SIGKILL)
                proc.wait()
        run_seconds += time.monotonic() - t0

        faults = []
        rec = read_record(data_dir, scratch)
        earns = run_earnings(data_dir)
        faults += rec.faults
        broken = sorted(set(glob.glob(os.path.join(data_dir, "glasspin.db.broken-*"))) - seen_broken)
        seen_broken.update(broken)
        if broken:
            faults.append("the game moved a broken database aside: %s" % [os.path.basename(b) for b in broken])
        if rec.unreadable_keys:
            faults.append("the game kept an unreadable record: %s" % rec.unreadable_keys)
        if prev.exists and not rec.exists:
            faults.append("the record is gone")
        if faults:
            stats["corrupt"] += 1
        if not rec.exists:
            stats["no_record"] += 1
        if rec.game is not None:
            g = rec.game
            level = int(g.get("levelIndex", 0))
            coins = int(g.get("coinAmount", 0))
            max_level = max(max_level, level + 1)
            if coins < 0 or any(int(g.get(b, 0)) < 0 for b in BOOSTER_FIELDS):
                stats["negative"] += 1
                faults.append("negative amount: coins %d, boosters %s" % (coins, [g.get(b) for b in BOOSTER_FIELDS]))
            big = [e for e in earns if e[0] > r_max]
            if big:
                stats["over_max"] += 1
                faults.append("credit above R_MAX: %s" % big)
            earned = sum(min(v, r_max) for v, _ in earns if v > 0)
            for v, src in earns:
                sources[src] = sources.get(src, 0) + 1
            earned_total += earned
            if prev.game is not None:
                old_level = int(prev.game.get("levelIndex", 0))
                old_coins = int(prev.game.get("coinAmount", 0))
                if level < old_level:
                    stats["level_back"] += 1
                    faults.append("level went back: %d -> %d" % (old_level + 1, level + 1))
                owed = owed_coins(prev, r_max)
                if coins - old_coins > earned + owed:
                    stats["unearned"] += 1
                    faults.append("coins %d -> %d, +%d, but the run earned %d and %d were owed (%s)" % (
                        old_coins, coins, coins - old_coins, earned, owed, earns))
        if faults:
            faults_shown += 1
            if faults_shown <= 20:
                print("kill %d (%s, ads %s, after %.2f s): %s" % (k, " ".join(mode), cmd[-3], delay, "; ".join(faults)))
            shutil.copytree(data_dir, os.path.join(scratch, "fault-%d" % k), dirs_exist_ok=True)
        if rec.exists:
            prev = rec
        if rec.exists and rng.random() < 0.1 and come_back_next_day(data_dir):
            stats["new_days"] += 1
            prev = read_record(data_dir, scratch)
        if k % 100 == 0 or k == args.kills:
            print("  %d kills, level %d, %.0f s" % (k, max_level, time.monotonic() - started), flush=True)

    total = time.monotonic() - started
    bad = stats["corrupt"] + stats["level_back"] + stats["negative"] + stats["unearned"] + stats["over_max"]
    print("kills: %d (%d runs ended by themselves before their kill)" % (args.kills, stats["early_exit"]))
    print("corrupt records: %d" % stats["corrupt"])
    print("level went back: %d; negative coins or boosters: %d; unearned coin jumps: %d; credits above R_MAX: %d"
          % (stats["level_back"], stats["negative"], stats["unearned"], stats["over_max"]))
    print("new days: %d; kills before any record: %d" % (stats["new_days"], stats["no_record"]))
    if prev.game is not None:
        print("max level reached: %d; coins at the end: %d; coins the runs reported earning: %d"
              % (max_level, int(prev.game.get("coinAmount", 0)), earned_total))
    print("coin credits seen, by source: %s" % ", ".join("%s %d" % kv for kv in sorted(sources.items())))
    print("run time: %.0f s (%.2f s a run on average before its kill)" % (total, run_seconds / max(1, args.kills)))
    if bad:
        print("faulty data folders kept under %s" % scratch)
    elif not args.keep:
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
