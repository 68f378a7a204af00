#!/usr/bin/env python3
"""The real game window under its own Xvfb, driven from outside with real pointer events (XTest) as a person would.

The game runs with --trace and writes a JSON line each time what it shows has settled; the
test waits for the line it expects, reads where a button is on the logical 1080 x 1920
screen, works out for itself where the window draws that point (the picture keeps its 9:16
shape, letterboxed and centred) and clicks there with xdotool. Nothing here waits on a
fixed sleep alone: every step waits for what the game reports, with a generous limit.

usage: window_test.py MAKIJAM CASE   (CASE: portrait, landscape or minimise)
"""

import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

LOGICAL_W, LOGICAL_H = 1080, 1920
LIMIT = 60.0  # seconds for any one thing to show, ample on a loaded two-core machine


class Failure(Exception):
    pass


def need(tool, package):
    if shutil.which(tool) is None:
        raise Failure(f"{tool} is not installed (Debian package {package}); `make test` installs it")


def run(*args, env=None, check=True):
    done = subprocess.run(args, env=env, capture_output=True, text=True, timeout=LIMIT)
    if check and done.returncode != 0:
        raise Failure(f"{' '.join(args)} failed: {done.stderr.strip()}")
    return done.stdout


class Display:
    """A private X server with a window manager, so windows can be minimised and restored."""

    def __enter__(self):
        need("Xvfb", "xvfb")
        need("xdotool", "xdotool")
        need("openbox", "openbox")
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number)
        self.wm = self._start_wm()
        deadline = time.monotonic() + LIMIT
        while "_NET_SUPPORTING_WM_CHECK(WINDOW)" not in run("xprop", "-root", env=self.env, check=False):
            if self.wm.poll() is not None:
                # A window manager that gave up (on a loaded machine it may lose a race with the
                # new server) is started again; what it said goes into the failure.
                self.wm_log.seek(0)
                said = self.wm_log.read().strip()
                if time.monotonic() > deadline:
                    raise Failure(f"the window manager ended with {self.wm.returncode}: {said[-500:]}")
                self.wm = self._start_wm()
            elif time.monotonic() > deadline:
                raise Failure("the window manager did not start")
            time.sleep(0.05)
        return self

    def _start_wm(self):
        # Its messages go to a file, not a pipe nobody reads while it runs.
        self.wm_log = tempfile.TemporaryFile(mode="w+")
        return subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=self.wm_log)

    def __exit__(self, *exc):
        for p in (self.wm, self.server):
            p.terminate()
            p.wait(timeout=10)


class Game:
    """The game in its window, its trace read on a thread of its own."""

    def __init__(self, makijam, display, data_dir):
        env = dict(display.env, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
        self.env = display.env
        self.process = subprocess.Popen(
            [makijam, "--trace", "--no-network", "--data-dir", data_dir],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        self.last = None
        threading.Thread(target=self._read, daemon=True).start()
        self.window = self._find_window()

    def _find_window(self):
        # A search may trip over a window that goes away as it looks (BadWindow): look again.
        deadline = time.monotonic() + LIMIT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Failure(f"the game ended before its window showed: {self.process.stderr.read()[-2000:]}")
            found = run("xdotool", "search", "--onlyvisible", "--name", "^Maki Jam$", env=self.env, check=False).split()
            if found:
                return found[0]
            time.sleep(0.1)
        raise Failure("the game's window did not show")

    def _read(self):
        for line in self.process.stdout:
            try:
                self.lines.put(json.loads(line))
            except json.JSONDecodeError:
                pass
        self.lines.put(None)

    def wait(self, what, scene=None, popup=None, test=None):
        """The first settled picture with that scene and popup (and passing test)."""
        deadline = time.monotonic() + LIMIT
        while True:
            state = self.last
            if state and (scene is None or state["scene"] == scene) and (popup is None or state["popup"] == popup) \
                    and (test is None or test(state)):
                return state
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure(f"waited {LIMIT:.0f} s for {what}; the game last showed {json.dumps(self.last)[:600]}")
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            if line is None:
                raise Failure(f"the game ended while waiting for {what}: {self.process.stderr.read()[-2000:]}")
            self.last = line

    def size(self):
        out = run("xdotool", "getwindowgeometry", "--shell", self.window, env=self.env)
        geometry = dict(row.split("=", 1) for row in out.split())
        return int(geometry["WIDTH"]), int(geometry["HEIGHT"])

    def to_window(self, point):
        """Where the window draws a logical point, worked out as the eye sees it."""
        w, h = self.size()
        scale = min(w / LOGICAL_W, h / LOGICAL_H)
        vw, vh = int(LOGICAL_W * scale), int(LOGICAL_H * scale)
        return round((w - vw) / 2 + point[0] * scale), round((h - vh) / 2 + point[1] * scale)

    def pointer(self, *args):
        run("xdotool", *args, env=self.env)

    def move_to(self, point):
        x, y = self.to_window(point)
        self.pointer("mousemove", "--window", self.window, str(x), str(y))

    def tap(self, name):
        state = self.last
        if name not in state["targets"]:
            raise Failure(f"no {name} to tap on {state['scene']} (popup {state['popup']}): {sorted(state['targets'])}")
        self.move_to(state["targets"][name])
        self.pointer("click", "1")

    def drag(self, start, end, settled, seconds=0.8):
        """The button held from start to end in small steps, held still until the game shows
        settled(state) (what it drags has come to rest under the pointer), then let go."""
        steps = 24
        self.move_to(start)
        self.pointer("mousedown", "1")
        for i in range(1, steps + 1):
            t = i / steps
            self.move_to((start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t))
            time.sleep(seconds / steps)
        try:
            self.wait("the dragged block at rest under the pointer", test=settled)
        finally:
            self.pointer("mouseup", "1")

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def to_stage_one(game):
    game.wait("the title", "title", "none")
    game.tap("btnStartPlay")
    game.wait("the pack list", "SelectLevel", "none")
    game.tap("btnPack_beginner")
    game.wait("the beginner stage list", "SelectStage", "none", lambda s: "btnStage_1" in s["targets"])
    game.tap("btnStage_1")
    return game.wait("stage 1", "Game", "none", lambda s: "player" in s)


def drag_out(game, state):
    x, y, cell = state["player"]
    _, col = state["playerCell"]
    # One cell past the last place on the board, out through the exit; the finger rests
    # there until the block does, so it is released rather than thrown.
    target = x + (5 - col) * cell
    game.drag((x, y), (target, y), lambda s: "player" in s and abs(s["player"][0] - target) < cell * 0.25)
    game.wait("the clear panel", "Game", "clear")


def expect_record(makijam, data_dir, key, value):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as script:
        script.write(f"expect-pref {key} {value}\n")
    try:
        done = subprocess.run([makijam, "--headless", "--script", script.name, "--data-dir", data_dir],
                              capture_output=True, text=True, timeout=LIMIT)
    finally:
        os.unlink(script.name)
    if done.returncode != 0:
        raise Failure(f"the stage record is not what the clear should have saved: {done.stderr.strip()[-600:]}")


def case_play(makijam, display, data_dir, landscape):
    game = Game(makijam, display, data_dir)
    try:
        game.wait("the title", "title", "none")
        if landscape:
            # Turned on its side while running: the picture sits letterboxed between bars.
            game.pointer("windowsize", game.window, "1280", "720")
            game.wait("the landscape window", test=lambda s: s["window"] == [1280, 720])
            w, h = game.size()
            if w <= h:
                raise Failure(f"the window did not turn landscape ({w} x {h})")
        drag_out(game, to_stage_one(game))
    finally:
        game.close()
    # Stage 1 cleared in its one move, Perfect, three stars.
    expect_record(makijam, data_dir, "0_1", "1|0|3|1|1")


def case_minimise(makijam, display, data_dir):
    game = Game(makijam, display, data_dir)
    try:
        state = to_stage_one(game)
        game.pointer("windowminimize", "--sync", game.window)
        # Away from the screen nothing opens yet; back on it, the stage waits under the pause popup.
        game.pointer("windowactivate", "--sync", game.window)
        game.wait("the pause popup after coming back", "Game", "pause")
        game.tap("btnResume")
        state = game.wait("the stage again", "Game", "none", lambda s: "player" in s)
        drag_out(game, state)
    finally:
        game.close()


def case_lesson(makijam, display, data_dir):
    """Stage 2's hint lesson holds the board until its OK is clicked; then a drag moves the sushi."""
    game = Game(makijam, display, data_dir)
    try:
        drag_out(game, to_stage_one(game))
        game.wait("the clear panel's Next", "Game", "clear", lambda s: "btnClearNext" in s["targets"])
        game.tap("btnClearNext")
        game.wait("stage 2 under its hint lesson", "Game", "none",
                  lambda s: "player" in s and s["playerCell"][1] > 0 and "btnClose" in s["targets"])
        game.tap("btnClose")
        state = game.wait("the lesson closed", "Game", "none", lambda s: "player" in s and "btnClose" not in s["targets"])
        x, y, cell = state["player"]
        _, col = state["playerCell"]
        game.drag((x, y), (x - cell, y), lambda s: "player" in s and abs(s["player"][0] - (x - cell)) < cell * 0.25)
        game.wait("the sushi one cell to the left", "Game", "none", lambda s: "player" in s and s["playerCell"][1] == col - 1)
    finally:
        game.close()


def main():
    makijam, case = sys.argv[1], sys.argv[2]
    data_dir = tempfile.mkdtemp(prefix="makijam-window-")
    try:
        with Display() as display:
            if case == "minimise":
                case_minimise(makijam, display, data_dir)
            elif case == "lesson":
                case_lesson(makijam, display, data_dir)
            else:
                case_play(makijam, display, data_dir, landscape=case == "landscape")
    except Failure as failure:
        print(f"window test {case}: FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
    print(f"window test {case}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
