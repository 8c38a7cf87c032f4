#!/usr/bin/env python3
"""Makes a benchmark tree: folders, files of mixed sizes (sparse, so the disk stays
free), long and non-ASCII names. Deterministic for a given seed.

    bench/make-fixture.py DEST [--entries 200000] [--seed 1] [--flat | --top N]

Prints the number of entries made. An existing DEST with a matching stamp is reused.
"""
import argparse
import os
import random
import sys

WORDS = ["report", "photo", "notes", "draft", "backup", "invoice", "mix", "Übersicht",
         "café", "日本語", "données", "résumé", "Ölfarbe", "plan", "archive", "video",
         "track", "scan", "budget", "emoji-😀", "Straße", "naïve", "ÅSA", "项目"]
EXTS = ["txt", "pdf", "jpg", "png", "mp3", "mp4", "tar.gz", "zip", "md", "cpp", "", "JPEG", "docx"]


def name(rng, index, is_dir):
    parts = [rng.choice(WORDS) for _ in range(rng.choice([1, 1, 2, 3]))]
    if rng.random() < 0.05:
        parts.append("long-" + "x" * rng.randint(40, 120))
    base = "-".join(parts) + f"-{index}"
    if is_dir:
        return base
    ext = rng.choice(EXTS)
    return f"{base}.{ext}" if ext else base


def size(rng):
    r = rng.random()
    if r < 0.3:
        return rng.randint(0, 1024)
    if r < 0.8:
        return rng.randint(1024, 1 << 20)
    if r < 0.98:
        return rng.randint(1 << 20, 64 << 20)
    return rng.randint(64 << 20, 4 << 30)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dest")
    parser.add_argument("--entries", type=int, default=200000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--flat", action="store_true", help="all entries as files in DEST itself")
    parser.add_argument("--top", type=int, default=0,
                        help="DEST holds only N folders; every other entry lies below them")
    args = parser.parse_args()

    stamp = os.path.join(args.dest, ".fixture-stamp")
    want = f"{args.entries} {args.seed} {args.flat}" + (f" {args.top}" if args.top else "") + "\n"
    if os.path.exists(stamp) and open(stamp).read() == want:
        print(args.entries)
        return
    if os.path.exists(args.dest) and os.listdir(args.dest):
        sys.exit(f"{args.dest} exists and is not an empty fixture folder")
    os.makedirs(args.dest, exist_ok=True)

    rng = random.Random(args.seed)
    folders = [args.dest]
    made = 0
    if args.top:
        folders = []
        for index in range(args.top):
            folders.append(os.path.join(args.dest, name(rng, index, True)))
            os.mkdir(folders[-1])
        made = args.top
    while made < args.entries:
        parent = args.dest if args.flat else rng.choice(folders[-400:] if rng.random() < 0.7 else folders)
        is_dir = not args.flat and rng.random() < 0.1
        path = os.path.join(parent, name(rng, made, is_dir))
        if is_dir:
            os.mkdir(path)
            folders.append(path)
        else:
            with open(path, "wb") as f:
                f.truncate(size(rng))
        made += 1
    with open(stamp, "w") as f:
        f.write(want)
    print(made)


if __name__ == "__main__":
    main()
