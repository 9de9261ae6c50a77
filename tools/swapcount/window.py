#!/usr/bin/env python3
"""Measures GL programs in a real window: frames really shown (buffer swaps, counted by libswapcount.so
preloaded into the program) and the process's CPU time (user + system of all its threads, and of any
children it waited for, from /proc/<pid>/stat) over a fixed time after a warm-up.

Every size gets its own virtual X display (Xvfb) of exactly that size; every program runs alone on it,
one after the other, the programs taking turns round by round (A B C A B C ...) so that the machine's
load falls on all alike. velmora opens at 1280 x 720 and is then resized to the display (as full screen
does); the peer opens at the display's size with its default settings.

    window.py --build build/default [--sizes 1280x720,1920x1080] [--seconds 20] [--warmup 8]
              [--rounds 3] [--peer] [--threads 2,4,6,8,cores,rule] [--perf] [--json FILE]

Without --threads velmora runs as a user starts it (the rasteriser's threads left to its rule); with it,
each entry is a run of its own: a number sets LP_NUM_THREADS, "cores" sets it to the core count, "rule"
leaves it unset. --perf turns velmora's perf log on and keeps each run's last perf line in the JSON. Prints a Markdown table of medians (and the spread of the rounds) with the load.
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

GLSCHOOL = ["/usr/libexec/xscreensaver/glschool", "/usr/lib/xscreensaver/glschool"]


def load1():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def cpu_seconds(pid):
    """User + system time of the process and its waited-for children, in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields after the command: state is 3, utime 14, stime 15, cutime 16, cstime 17 (1-based in proc(5)).
    ticks = sum(int(fields[i]) for i in (11, 12, 13, 14))
    return ticks / os.sysconf("SC_CLK_TCK")


def raster_threads(pid):
    """The software rasteriser's worker threads of the process (llvmpipe names them llvmpipe-N)."""
    n = 0
    for t in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{t}/comm") as f:
                n += f.read().startswith("llvmpipe")
        except OSError:
            pass
    return n


def read_count(path):
    try:
        with open(path, "rb") as f:
            data = f.read(8)
    except FileNotFoundError:
        return 0
    return int.from_bytes(data, "little") if len(data) == 8 else 0


class Display:
    """An Xvfb server of the given size, on the first free display number."""

    def __init__(self, w, h):
        r, wfd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(wfd), "-noreset", "-screen", "0", f"{w}x{h}x24", "-nolisten", "tcp"],
            pass_fds=(wfd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(wfd)
        with os.fdopen(r) as f:
            num = f.readline().strip()
        if not num:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + num

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def wait_window(env, name, timeout=60):
    """The X id of the first mapped window named name, or None."""
    end = time.time() + timeout
    while time.time() < end:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], env=env,
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.2)
    return None


def run_one(kind, exe, w, h, disp, args, tmp, threads=None):
    """One run of one program: the frames shown and CPU over args.seconds after args.warmup."""
    count = os.path.join(tmp, "swaps")
    if os.path.exists(count):
        os.unlink(count)
    env = dict(os.environ)
    env.update(DISPLAY=disp.name, VELM_SWAPCOUNT=count,
               LD_PRELOAD=os.path.join(args.build, "tools/swapcount/libswapcount.so"))
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("SDL_VIDEODRIVER", None)
    log = open(os.path.join(tmp, f"{kind}.log"), "w")
    if kind == "velmora":
        env.update(XDG_CONFIG_HOME=os.path.join(tmp, "config"), SDL_AUDIODRIVER="dummy")
        env.pop("LP_NUM_THREADS", None)
        if threads is not None and threads != "rule":
            env["LP_NUM_THREADS"] = str(os.cpu_count() if threads == "cores" else threads)
        cmd = [exe]
    else:
        cmd = [exe, "-window", "-geometry", f"{w}x{h}+0+0"]
    l0 = load1()
    p = subprocess.Popen(cmd, env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        if kind == "velmora" and (w, h) != (1280, 720):
            win = wait_window(env, "^Velmora$")
            if win is None:
                raise RuntimeError("the velmora window did not appear")
            time.sleep(0.5)  # SDL maps its window before it takes size requests
            subprocess.run(["xdotool", "windowmove", win, "0", "0", "windowsize", win, str(w), str(h)],
                           env=env, check=True)
        time.sleep(args.warmup)
        if p.poll() is not None:
            raise RuntimeError(f"{kind} ended during the warm-up (see {log.name})")
        c0, n0, t0 = cpu_seconds(p.pid), read_count(count), time.monotonic()
        lp = raster_threads(p.pid)
        time.sleep(args.seconds)
        c1, n1, t1 = cpu_seconds(p.pid), read_count(count), time.monotonic()
        if p.poll() is not None:
            raise RuntimeError(f"{kind} ended during the measurement")
    finally:
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
        log.close()
    perf = ""
    with open(log.name, errors="replace") as f:
        for line in f:
            if "perf: frame" in line:
                perf = line.strip()
    frames = n1 - n0
    if frames <= 0:
        raise RuntimeError(f"{kind}: no buffer swaps counted (is libswapcount.so preloaded?)")
    return {"kind": kind, "w": w, "h": h, "threads": threads, "frames": frames, "seconds": t1 - t0,
            "fps": frames / (t1 - t0), "cpu_ms": (c1 - c0) * 1000 / frames, "load0": l0, "load1": load1(),
            "perf": perf, "llvmpipe": lp}


def find_peer(install):
    for p in GLSCHOOL:
        if os.access(p, os.X_OK):
            return p
    if not install:
        return None
    # The peer is installed for the measurement only; the program never depends on it.
    print("window: installing xscreensaver-gl-extra for the peer", file=sys.stderr)
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    apt = ["apt-get", "install", "-y", "-qq", "--no-install-recommends", "xscreensaver-gl-extra"]
    if subprocess.run(apt, env=env, stdout=subprocess.DEVNULL).returncode != 0:
        subprocess.run(["apt-get", "update", "-qq"], env=env, stdout=subprocess.DEVNULL)
        subprocess.run(apt, env=env, stdout=subprocess.DEVNULL)
    return next((p for p in GLSCHOOL if os.access(p, os.X_OK)), None)


def median_row(runs):
    fps = [r["fps"] for r in runs]
    cpu = [r["cpu_ms"] for r in runs]
    return {"fps": statistics.median(fps), "cpu_ms": statistics.median(cpu), "fps_all": fps, "cpu_all": cpu,
            "load": (min(r["load0"] for r in runs), max(r["load1"] for r in runs))}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build/default")
    ap.add_argument("--sizes", default="1280x720,1920x1080")
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--warmup", type=float, default=8)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--peer", action="store_true", help="the fish-school screensaver beside velmora")
    ap.add_argument("--threads", default="", help="velmora runs with these rasteriser thread counts")
    ap.add_argument("--perf", action="store_true", help="velmora's perf log on")
    ap.add_argument("--json", default="")
    args = ap.parse_args()
    args.build = os.path.abspath(args.build)
    exe = os.path.join(args.build, "app/velmora")
    shim = os.path.join(args.build, "tools/swapcount/libswapcount.so")
    for f in (exe, shim):
        if not os.path.exists(f):
            sys.exit(f"window: no {f} (build the default preset first)")
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"window: {tool} is missing")
    peer = find_peer(True) if args.peer else None
    if args.peer and not peer:
        sys.exit("window: the fish-school screensaver could not be installed")

    variants = [("velmora", t) for t in args.threads.split(",")] if args.threads else [("velmora", None)]
    if peer:
        variants.append(("glschool", None))
    sizes = [tuple(int(v) for v in s.split("x")) for s in args.sizes.split(",")]
    runs = []
    with tempfile.TemporaryDirectory(prefix="velmora-window.") as tmp:
        os.makedirs(os.path.join(tmp, "config/velmora"))
        if args.perf:
            with open(os.path.join(tmp, "config/velmora/defaults.plist"), "w") as f:
                f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                        '<plist version="1.0"><dict><key>perf</key><true/></dict></plist>\n')
        for w, h in sizes:
            disp = Display(w, h)
            try:
                for rnd in range(args.rounds):
                    for kind, threads in variants:
                        print(f"window: {w}x{h} round {rnd + 1}/{args.rounds} {kind}"
                              f"{'' if threads is None else ' threads ' + threads}", file=sys.stderr)
                        # A run that fails (a start that hangs on the loaded machine) is tried once more.
                        for attempt in (1, 2):
                            try:
                                runs.append(run_one(kind, exe if kind == "velmora" else peer, w, h, disp, args,
                                                    tmp, threads))
                                break
                            except RuntimeError as e:
                                with open(os.path.join(tmp, f"{kind}.log"), errors="replace") as f:
                                    tail = f.read()[-600:]
                                print(f"window: {e}; its log ends:\n{tail}", file=sys.stderr)
                                if attempt == 2:
                                    raise
            finally:
                disp.close()
    if args.json:
        with open(args.json, "w") as f:
            json.dump(runs, f, indent=1)

    cores = os.cpu_count()
    print(f"Real window under Xvfb, {cores} cores, Mesa llvmpipe; {args.rounds} interleaved rounds of "
          f"{args.seconds:g} s after {args.warmup:g} s of warm-up; medians, every round in brackets.\n")
    print("| Program | Window | Rasteriser threads | CPU-ms per shown frame | Shown fps | Load |")
    print("|---|---|---|---|---|---|")
    table = {}
    for w, h in sizes:
        for kind, threads in variants:
            sel = [r for r in runs if r["w"] == w and r["h"] == h and r["kind"] == kind
                   and r["threads"] == threads]
            m = median_row(sel)
            table[(w, h, kind, threads)] = m
            lp = sorted({r["llvmpipe"] for r in sel})
            label = {None: "as started", "rule": "as started", "cores": f"{cores} (cores)"}.get(threads, threads)
            label += f", {'/'.join(map(str, lp))} running" if kind == "velmora" else ""
            label = "its own" if kind != "velmora" else label
            print(f"| {kind} | {w} × {h} | {label} | {m['cpu_ms']:.0f} "
                  f"({', '.join(f'{v:.0f}' for v in m['cpu_all'])}) | {m['fps']:.1f} "
                  f"({', '.join(f'{v:.1f}' for v in m['fps_all'])}) | {m['load'][0]:.1f} to {m['load'][1]:.1f} |")
    if peer:
        print()
        for w, h in sizes:
            v = table[(w, h, "velmora", variants[0][1])]
            g = table[(w, h, "glschool", None)]
            print(f"- {w} × {h}: velmora takes {v['cpu_ms'] / g['cpu_ms']:.1f} × the peer's CPU per shown frame "
                  f"({v['cpu_ms']:.0f} against {g['cpu_ms']:.0f} CPU-ms), at {v['fps'] / g['fps']:.2f} × its fps.")


if __name__ == "__main__":
    main()
