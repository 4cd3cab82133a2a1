#!/usr/bin/env python3
"""Plays bots and computer levels against each other in the headless runner
and prints a table of the results.

    tools/bot-tournament.py [--build DIR] [--matches N] [--jobs J] [--seed S] RIDER RIDER [RIDER...]

A RIDER is a computer level (1 to 6) or a bot's command ("python3
bots/strong_bot.py", "build/sparring_bot"). Every pair of riders plays N
matches (20 unless given), the sides swapped in every other match, the
computer riders seeded afresh in each, from seed S on (drawn at random and
printed unless given). The winner is read off the title that follows the match: its games-won
counters, compared with the pictures of the flow tests (tests/goldens).
"""
import argparse
import concurrent.futures
import itertools
import os
import random
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GOLDENS = os.path.join(ROOT, "tests", "goldens")


def rider_line(player, rider, seed):
    if rider.isdigit():
        return f"computer {player} {rider} {seed}"
    # The runner runs in the build directory: the bot where it was named.
    return f"bot {player} cd {shlex.quote(os.getcwd())} && exec {rider}"


def play(build, first, second, seed):
    """1 or 2 for the winner, 0 for a draw."""
    with tempfile.TemporaryDirectory() as out:
        script = os.path.join(out, "match.txt")
        with open(script, "w") as f:
            f.write(f"{rider_line(1, first, seed)}\n{rider_line(2, second, seed + 1)}\n"
                    "untilkey\nkey Enter\nuntilkey\nshot title_after\n")
        run = subprocess.run([os.path.join(build, "zoltbikes-headless"), "--script", script, "--out", out],
                             cwd=build, capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"the runner failed: {run.stderr.strip()}")
        for line in run.stderr.splitlines():
            print(line, file=sys.stderr)
        with open(os.path.join(out, "title_after.png"), "rb") as f:
            picture = f.read()
    for winner, golden in ((1, "title_won_by_1.png"), (2, "title_won_by_2.png"), (0, "title.png")):
        with open(os.path.join(GOLDENS, golden), "rb") as f:
            if f.read() == picture:
                return winner
    sys.exit("the title after the match shows no count this script knows")


def name(rider):
    return f"level {rider}" if rider.isdigit() else rider


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--matches", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("riders", nargs="+")
    args = parser.parse_args()
    if args.seed is None:
        args.seed = random.randrange(1, 1 << 30)
    print(f"seeds from {args.seed}", file=sys.stderr)
    build = os.path.abspath(args.build)
    if len(args.riders) < 2:
        parser.error("two riders at least")
    print("| rider | against | matches | won | lost | drawn | won |")
    print("|---|---|---|---|---|---|---|")
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for rider, opponent in itertools.combinations(args.riders, 2):
            games = []
            for i in range(args.matches):
                swapped = i % 2 == 1
                sides = (opponent, rider) if swapped else (rider, opponent)
                games.append((swapped, pool.submit(play, build, *sides, args.seed + 2 * i)))
            won = lost = 0
            for swapped, game in games:
                winner = game.result()
                won += winner == (2 if swapped else 1)
                lost += winner == (1 if swapped else 2)
            n = args.matches
            print(f"| {name(rider)} | {name(opponent)} | {n} | {won} | {lost} | {n - won - lost} | "
                  f"{100 * won / n:.1f} % |", flush=True)


if __name__ == "__main__":
    main()
